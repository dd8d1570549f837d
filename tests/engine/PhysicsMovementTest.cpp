// Bodies driven by velocity and by MovePosition against walls, boxes and tiles; transforms moved
// by code; colliders on child objects.
#include "PhysicsTestSupport.h"

using namespace engine;
using namespace engine::testing;

namespace {

enum class Shape { Circle, Box };
enum class Wall { Box, Tiles };

struct SlideCase {
    const char* name;
    Shape shape;
    Wall wall;
};

class PhysicsSlide : public PhysicsTest, public ::testing::WithParamInterface<SlideCase> {
  protected:
    /// A vertical wall whose left face is at x = 3, from y = -20 to y = 20.
    void BuildWall(Wall kind) {
        if (kind == Wall::Box) {
            // Centre 3.5 and width 1 put the left face at 3; height 40 reaches from -20 to 20.
            Box(Object("Wall", {3.5f, 0}), {1, 40});
            return;
        }
        std::vector<CellPos> cells;
        // Cell (3, y) covers x 3 to 4 and y to y + 1, so these 40 tiles fill the same space as the
        // box but with a seam at each whole y.
        for (int y = -20; y < 20; ++y) cells.push_back({3, y});
        Tiles("tile_Collider", cells);
    }
};

}  // namespace

TEST_P(PhysicsSlide, VelocityDrivenBodyStopsAtTheWallAndSlidesAlongIt) {
    const SlideCase& c = GetParam();
    BuildWall(c.wall);
    SceneObject& player = Object("Player", {0, 0.3f});
    Rigidbody2D& rb = Body(player);
    if (c.shape == Shape::Circle)
        Circle(player, 0.4f);
    else
        Box(player, {0.8f, 0.8f});

    // Straight at the wall: it stops with its face on the wall.
    for (int i = 0; i < 100; ++i) {
        // Set again before each step, because resting against the wall takes away the speed into
        // it. With no wall, 100 steps of 0.1 would reach x = 10.
        rb.SetVelocity({5, 0});
        Steps(1);
    }
    const Vec3 stopped = player.transform().Position();
    // Half of the box's 0.8 equals the circle's radius 0.4, so one expected x, 3 - 0.4, serves
    // every case.
    EXPECT_NEAR(stopped.x, 2.6f, 0.02f) << "its right edge rests on the wall's face at x = 3";
    EXPECT_NEAR(stopped.y, 0.3f, 0.01f);

    // Pushed into the wall and up along it: it slides at the full upward speed across every
    // tile seam, never into the wall.
    float lastY = stopped.y;
    for (int i = 0; i < 150; ++i) {
        rb.SetVelocity({3, 4});
        Steps(1);
        const Vec3 p = player.transform().Position();
        ASSERT_LT(p.x, 2.62f) << "step " << i;
        // A full step up is 4 * 0.02 = 0.08; asking for 90% of it, 0.072, on every step catches a
        // body that snags on a single tile seam, which the final position might hide.
        ASSERT_GT(p.y - lastY, 4 * 0.02f * 0.9f) << "caught at y = " << p.y << ", step " << i;
        lastY = p.y;
    }
    // 0.3 + 150 * 0.08 = 12.3, still below the wall's top at 20, so the wall is there for the
    // whole slide.
    EXPECT_NEAR(lastY, 0.3f + 150 * 0.02f * 4, 0.1f);

    // Down and away from the wall: nothing holds it back.
    for (int i = 0; i < 50; ++i) {
        rb.SetVelocity({-2, -1});
        Steps(1);
    }
    EXPECT_NEAR(player.transform().Position().x, 2.6f - 50 * 0.02f * 2, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(ShapesAndWalls, PhysicsSlide,
                         ::testing::Values(SlideCase{"CircleOnBox", Shape::Circle, Wall::Box},
                                           SlideCase{"CircleOnTiles", Shape::Circle, Wall::Tiles},
                                           SlideCase{"BoxOnBox", Shape::Box, Wall::Box},
                                           SlideCase{"BoxOnTiles", Shape::Box, Wall::Tiles}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, RemovingTilesOpensAWayAtOnce) {
    // The blocking cells under a locked island's link point: a column of tiles across the way.
    std::vector<CellPos> cells;
    for (int y = -5; y <= 5; ++y) cells.push_back({3, y});
    TilemapCollider2D& tiles = Tiles("tile_Collider", cells);
    TileMap& map = *tiles.Map();
    SceneObject& player = Object("Player", {0, 0.5f});
    Rigidbody2D& rb = Body(player);
    Circle(player, 0.4f);
    auto push = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            rb.SetVelocity({5, 0});
            Steps(1);
        }
    };
    push(60);
    EXPECT_NEAR(player.transform().Position().x, 2.6f, 0.02f) << "blocked";

    // Removing cells -1, 0 and 1 opens y = -1 to 2 and leaves 8 of the 11 tiles. The player,
    // between y 0.1 and 0.9, fits through.
    for (int y = -1; y <= 1; ++y) map.RemoveTile(3, y);
    EXPECT_FALSE(tiles.HasBox({3, 0})) << "the box goes with the tile, before any step";
    EXPECT_EQ(tiles.BoxCount(), 8u);
    EXPECT_EQ(world.OverlapPoint({3.5f, 0.5f}), nullptr);
    EXPECT_EQ(world.OverlapPoint({3.5f, 2.5f}), &tiles);
    push(40);
    EXPECT_GT(player.transform().Position().x, 5) << "through the gap";

    // One tile is enough to block: cell (3, 0) covers y 0 to 1, the whole height of the player.
    map.SetTile(3, 0, "Block");
    EXPECT_TRUE(tiles.HasBox({3, 0}));
    rb.SetVelocity({0, 0});
    Teleport(player, {0, 0.5f});
    push(60);
    EXPECT_NEAR(player.transform().Position().x, 2.6f, 0.02f) << "a tile put back blocks again";
}

TEST_F(PhysicsTest, BodiesFollowTransformsMovedByCodeAndWriteTheirMovesBack) {
    SceneObject& player = Object("Player", {0, 0});
    Rigidbody2D& rb = Body(player);
    Circle(player, 0.4f);
    rb.SetVelocity({1, 2});
    Steps(10);
    EXPECT_NEAR(player.transform().Position().x, 0.2f, 1e-4f);
    EXPECT_NEAR(player.transform().Position().y, 0.4f, 1e-4f);

    // A teleport keeps the velocity; the body carries on from the new place.
    player.transform().SetPosition({30, -4, 7});
    Steps(5);
    EXPECT_NEAR(player.transform().Position().x, 30.1f, 1e-4f);
    EXPECT_NEAR(player.transform().Position().y, -3.8f, 1e-4f);
    EXPECT_EQ(player.transform().Position().z, 7) << "depth is the transform's own";
    EXPECT_NEAR(rb.Position().x, 30.1f, 1e-4f);

    // A body under a moving parent: the parent's move carries it, physics adds its own.
    SceneObject& boat = Object("Boat", {0, 0});
    SceneObject& rider = boat.CreateChild("Rider");
    rider.transform().SetLocalPosition({1, 0, 0});
    Rigidbody2D& riderBody = Body(rider, BodyType::Kinematic);
    Circle(rider, 0.2f);
    riderBody.SetVelocity({0, 1});
    Steps(5);
    Teleport(boat, {10, 0});
    Steps(5);
    // The rider stays 1 to the right of the boat, so the boat's jump to x = 10 puts it at 11. Its
    // own velocity adds 0.1 in y in the 5 steps before the jump and 0.1 in the 5 after, so the
    // jump must not discard the first part.
    EXPECT_NEAR(rider.transform().Position().x, 11, 1e-4f);
    EXPECT_NEAR(rider.transform().Position().y, 0.2f, 1e-4f);
    EXPECT_NEAR(rider.transform().LocalPosition().y, 0.2f, 1e-4f);
}

TEST_F(PhysicsTest, MovePositionIsStoppedByWallsForDynamicBodiesOnly) {
    Box(Object("Wall", {3.5f, 0}), {1, 10});
    SceneObject& walker = Object("Walker", {0, 0});
    Rigidbody2D& dyn = Body(walker);
    Circle(walker, 0.4f);
    // At y = 2 the ghost is within the wall's height of -5 to 5, so it meets the wall and does not
    // pass beside it.
    SceneObject& ghost = Object("Ghost", {0, 2});
    Rigidbody2D& kin = Body(ghost, BodyType::Kinematic);
    Circle(ghost, 0.4f);
    dyn.SetVelocity({0, 0.5f});
    for (int i = 0; i < 60; ++i) {
        dyn.MovePosition(dyn.Position() + Vec2{0.1f, 0});
        kin.MovePosition(kin.Position() + Vec2{0.1f, 0});
        Steps(1);
    }
    EXPECT_NEAR(walker.transform().Position().x, 2.6f, 0.02f);
    EXPECT_NEAR(ghost.transform().Position().x, 6, 1e-3f) << "kinematic bodies go through";
    EXPECT_NEAR(dyn.Velocity().y, 0.5f, 1e-5f) << "the velocity set by the game survives the moves";
    // Each move of 0.1 in a step amounts to a speed of 5; none of that may be left in the velocity
    // afterwards.
    EXPECT_NEAR(dyn.Velocity().x, 0, 1e-5f);
}

TEST_F(PhysicsTest, EditingAColliderAtRunTimeReshapesItWithoutEndingItsContacts) {
    SceneObject& player = Walker("Player", {0, 0}, 0.4f);
    Pad("Near", {0.8f, 0});
    Pad("Far", {2.5f, 0});
    Steps(1);
    ASSERT_EQ(TakeLog(), (Lines{"Player began Near", "Near began Player"}));
    auto& trigger = *player.GetComponent<CircleCollider2D>();
    // Writing the field is enough; the next step picks up the new shape. Near has to stay the same
    // contact, so a reshape that dropped and remade it would show here as an extra end and begin.
    trigger.radius = 2.5f;  // a pop-in scale tween or an editor change
    Steps(1);
    EXPECT_EQ(TakeLog(), (Lines{"Player began Far", "Far began Player"})) << "Near goes on touching";
    // The scale multiplies the radius: 2.5 * 0.2 = 0.5, which still touches Near but not Far at x
    // = 2.5.
    player.transform().SetLocalScale({0.2f, 0.2f, 1});  // radius 0.5
    Steps(1);
    EXPECT_EQ(TakeLog(), (Lines{"Player ended Far", "Far ended Player"}));
    player.transform().SetLocalScale({0, 0, 1});  // scaled to nothing: a speck, not a crash
    trigger.offset = {8, 0};
    Steps(1);
    EXPECT_EQ(TakeLog(), (Lines{"Player ended Near", "Near ended Player"}));
}

TEST(PhysicsWorldSetUp, TakesInObjectsMadeBeforeItAndLetsThemGoWhenItEnds) {
    Scene scene;
    SceneObject& player = scene.CreateObject("Player");
    Rigidbody2D& rb = player.AddComponent<Rigidbody2D>();
    player.AddComponent<CircleCollider2D>().isTrigger = true;
    SceneObject& pad = scene.CreateObject("Pad");
    pad.transform().SetPosition({0.5f, 0, 0});
    pad.AddComponent<BoxCollider2D>();
    Lines log;
    pad.AddComponent<ContactLog>(&log);
    EXPECT_FALSE(rb.InWorld()) << "no world yet";
    {
        // The world takes in the bodies and colliders already in the scene when it is built. Its
        // scope ends inside the test so that the code after it runs with the scene alive and the
        // world gone.
        PhysicsWorld world(scene);
        EXPECT_EQ(PhysicsWorld::Of(scene), &world);
        EXPECT_TRUE(rb.InWorld());
        EXPECT_EQ(player.GetComponent<Collider>()->AttachedRigidbody(), &rb);
        EXPECT_EQ(world.BodyCount(), 2);
        rb.SetVelocity({1, 0});
        scene.Frame(Time::kFixedStep);
        EXPECT_EQ(log, (Lines{"Pad began Player"}));
    }
    EXPECT_EQ(PhysicsWorld::Of(scene), nullptr);
    EXPECT_FALSE(rb.InWorld());
    EXPECT_NEAR(rb.Velocity().x, 1, 1e-6f) << "kept for a later world";
    scene.Frame(Time::kFixedStep);  // no world: nothing moves, nothing breaks
    // A collider that was once in a world can be destroyed after that world has gone.
    pad.Destroy();
    scene.Frame(Time::kFixedStep);
}

TEST_F(PhysicsTest, CollidersMoveToTheNearestBodyWhenBodiesOrParentsChange) {
    SceneObject& drone = Object("Drone", {0, 0});
    SceneObject& crate = Object("Crate", {5, 0});
    Collider& box = Box(crate, {0.5f, 0.5f});
    EXPECT_EQ(box.AttachedRigidbody(), nullptr) << "on a static body of its own";
    Rigidbody2D& rb = Body(drone, BodyType::Kinematic);

    crate.SetParent(&drone);  // picked up: it rides the drone's body from the next step
    Steps(1);
    EXPECT_EQ(box.AttachedRigidbody(), &rb);
    rb.SetVelocity({0, 2});
    Steps(10);
    EXPECT_NEAR(crate.transform().Position().y, 0.4f, 1e-4f);
    EXPECT_EQ(world.OverlapPoint({5, 0.4f}), &box);

    rb.SetEnabled(false);  // the body goes: the crate stays in the world on its own
    // Unlike a change of parent, which is checked after a step, switching the body off or on moves
    // the collider at once.
    EXPECT_EQ(box.AttachedRigidbody(), nullptr);
    EXPECT_TRUE(box.InWorld());
    EXPECT_EQ(world.OverlapPoint({5, 0.4f}), &box);
    rb.SetEnabled(true);
    EXPECT_EQ(box.AttachedRigidbody(), &rb);

    crate.SetParent(nullptr);  // dropped
    Steps(1);
    EXPECT_EQ(box.AttachedRigidbody(), nullptr);
    Steps(5);
    EXPECT_NEAR(crate.transform().Position().y, 0.4f, 1e-4f) << "no longer carried";
    // 10 steps of 0.04 while carrying, then 1 + 5 after the drop: 16 * 0.04 = 0.64. The crate
    // stays at 0.4, so it was let go before the first of those steps moved the drone.
    EXPECT_NEAR(drone.transform().Position().y, 0.64f, 1e-4f) << "the drone flies on, its velocity kept";
}
