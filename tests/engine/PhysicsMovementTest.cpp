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
            Box(Object("Wall", {3.5f, 0}), {1, 40});
            return;
        }
        std::vector<CellPos> cells;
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
        rb.SetVelocity({5, 0});
        Steps(1);
    }
    const Vec3 stopped = player.transform().Position();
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
        ASSERT_GT(p.y - lastY, 4 * 0.02f * 0.9f) << "caught at y = " << p.y << ", step " << i;
        lastY = p.y;
    }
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
