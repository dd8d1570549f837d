// Ray casts, circle and point overlaps, and collider bounds.
#include <algorithm>
#include <cmath>
#include <functional>

#include "PhysicsTestSupport.h"
#include "engine/core/Random.h"

using namespace engine;
using namespace engine::testing;

namespace {

// Keeps the order and any repeats of the query's result, so comparing with Lines checks order and
// count as well as names. Null entries are not allowed, since each pointer is followed.
std::vector<std::string> Names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->Owner().Name());
    return out;
}

}  // namespace

TEST_F(PhysicsTest, RayCastAllReturnsEveryColliderOnTheMaskNearestFirst) {
    // Made far to near, so that the order cannot come from creation.
    Box(Object("Beyond", {20, 0}), {1, 1});
    // The ray runs along y = 0, the edge shared by the cells {11, -1} and {11, 0}. Both begin at x
    // = 11 and the other two lie behind them, so the one hit for this collider must be at 11.
    Tiles("tile_Collider", {{11, -1}, {11, 0}, {12, 0}, {13, 0}});
    Box(Object("Drop", {8, 0}), {1, 1}, true);
    // The centre is 0.2 above the ray, so the ray enters the circle half a chord before x = 5:
    // sqrt(0.5² - 0.2²) = 0.458, which gives 4.542. The circle's bounding box would give 4.5.
    Circle(Object("Rabbit", {5, 0.2f}, 15), 0.5f);
    Box(Object("Tree", {2, 0}, 10), {1, 1});

    // The length 15 is in world units whatever the length of the direction. Were it multiplied by
    // the 2 in {2, 0}, the ray would reach x = 30 and also find Beyond, whose near face is at
    // 19.5.
    const auto hits = world.RayCastAll({0, 0}, {2, 0}, 15);  // the direction need not be a unit vector
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.collider->Owner().Name());
    EXPECT_EQ(names, (Lines{"Tree", "Rabbit", "Drop", "tile_Collider"}))
        << "triggers count; the tile collider is one hit, at its nearest box";
    // ASSERT and not EXPECT, since the lines below index up to hits[3] and must not run on a
    // shorter list.
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_NEAR(hits[0].distance, 1.5f, 1e-4f);
    // The fraction is the distance over the ray's length: 1.5 / 15 = 0.1.
    EXPECT_NEAR(hits[0].fraction, 0.1f, 1e-5f);
    EXPECT_NEAR(hits[0].point.x, 1.5f, 1e-4f);
    EXPECT_NEAR(hits[0].normal.x, -1, 1e-4f);
    EXPECT_NEAR(hits[1].distance, 5 - std::sqrt(0.25f - 0.04f), 1e-4f) << "the circle's real shape";
    EXPECT_NEAR(hits[3].distance, 11, 1e-4f);

    // Layer bits are combined with |. Drop and the tiles are on layer 0, the default of the
    // makers, and so fall out.
    const auto masked = world.RayCastAll({0, 0}, {1, 0}, 15, LayerBit(10) | LayerBit(15));
    ASSERT_EQ(masked.size(), 2u);
    EXPECT_EQ(masked[0].collider->Owner().Name(), "Tree");
    EXPECT_EQ(masked[1].collider->Owner().Name(), "Rabbit");

    EXPECT_EQ(world.RayCast({0, 0}, {-1, 0}, 100).collider, nullptr) << "nothing behind";
    EXPECT_TRUE(world.RayCastAll({0, 0}, {0, 0}, 10).empty()) << "no direction, no ray";
    // The four hits from above and Beyond at 19.5.
    EXPECT_EQ(world.RayCastAll({0, 0}, {1, 0}, kRayInfinity).size(), 5u)
        << "an endless ray reaches everything";
}

TEST_F(PhysicsTest, RayFromInsideAColliderHitsItAtDistanceZero) {
    // A wandering animal looks one unit ahead from its own centre: its own collider and the wall
    // make two hits.
    Circle(Object("Rabbit", {0, 0}, 15), 0.3f);
    // The near face is at 1.2 - 0.2 = 1, exactly where the ray of length 1 ends, so a hit at the
    // very end has to count.
    Box(Object("Fence", {1.2f, 0}, 15), {0.4f, 2});
    const auto hits = world.RayCastAll({0, 0}, {1, 0}, 1, LayerBit(15));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->Owner().Name(), "Rabbit");
    // A ray that starts inside a shape has no surface to report: the point is the origin itself
    // and the normal is the ray's direction turned round, here (-1, 0).
    EXPECT_EQ(hits[0].distance, 0);
    EXPECT_EQ(hits[0].point, (Vec2{0, 0}));
    EXPECT_EQ(hits[0].normal, (Vec2{-1, 0}));
    EXPECT_EQ(hits[1].collider->Owner().Name(), "Fence");
    EXPECT_NEAR(hits[1].distance, 1, 1e-4f);

    // Length 0 with a real direction is a valid query, unlike the zero direction in the test
    // above, which finds nothing.
    EXPECT_EQ(world.RayCastAll({0, 0}, {1, 0}, 0).size(), 1u) << "a ray of length 0 still finds its start";
    // Looking away from the fence still finds the rabbit, because the start lies inside it.
    EXPECT_EQ(world.RayCastAll({0, 0}, {-1, 0}, 1).size(), 1u);
}

// Short rays (an animal's look ahead) are answered by one query of their box, longer ones by
// Box2D's walk along the ray: over a field of turned boxes, circles, triggers and tiles the two
// must find the same colliders at the same places, starting inside shapes or not.
TEST_F(PhysicsTest, AShortRayHitsWhatTheSameRayMadeLongerHitsOnItsWay) {
    // A fixed seed gives the same field and the same rays on each run. Everything draws from this
    // one sequence, so adding or removing a draw changes all the shapes and rays after it.
    Random random(7);
    for (int i = 0; i < 80; ++i) {
        // Every third object is on layer 15 and the others on 10, while the tiles stay on 0, so
        // the rays that ask for layer 15 alone have something to leave out.
        SceneObject& o = Object("Thing" + std::to_string(i),
                                {random.Range(0.f, 20.f), random.Range(0.f, 20.f)}, i % 3 == 0 ? 15 : 10);
        o.transform().SetLocalRotation(random.Range(0.f, 90.f));
        // Odd numbers become boxes and even ones circles. Every fifth is a trigger, which gives
        // triggers of both shapes: 0 is a circle, 5 a box.
        if (i % 2)
            Box(o, {random.Range(0.2f, 2.f), random.Range(0.2f, 2.f)}, i % 5 == 0);
        else
            Circle(o, random.Range(0.1f, 1.f), i % 5 == 0);
    }
    Tiles("tile_Collider", {{4, 4}, {5, 4}, {6, 4}, {6, 5}, {12, 15}});
    // Counts the hits compared, because rays that hit nothing would pass every check in the loop.
    int compared = 0;
    for (int ray = 0; ray < 600; ++ray) {
        const Vec2 origin{random.Range(0.f, 20.f), random.Range(0.f, 20.f)};
        const Vec2 direction{random.Range(-1.f, 1.f), random.Range(-1.f, 1.f)};
        const float length = random.Range(0.3f, 3.9f);
        const LayerMask mask = ray % 4 == 0 ? LayerBit(15) : kAllLayers;
        SCOPED_TRACE("ray " + std::to_string(ray));
        const auto shortHits = world.RayCastAll(origin, direction, length, mask);
        std::vector<RaycastHit2D> longHits;
        // The same ray at length 40, longer than the 28.3 diagonal of the field, cut back to what
        // lies within the short length. The small margin lets in hits just past the end, which
        // atEnd then removes.
        for (const RaycastHit2D& h : world.RayCastAll(origin, direction, 40, mask))
            if (h.distance <= length + 1e-3f) longHits.push_back(h);
        // A hit right at the short ray's end may fall either side of it.
        auto atEnd = [&](const RaycastHit2D& h) { return std::fabs(h.distance - length) < 1e-3f; };
        // Both lists lose their hits within 0.001 of the end, where rounding decides. With a
        // length of 2, a hit at 1.9995 is dropped from both, but one at 1.99 must be in both.
        std::erase_if(longHits, atEnd);
        std::vector<RaycastHit2D> shortCompared = shortHits;
        std::erase_if(shortCompared, atEnd);
        ASSERT_EQ(shortCompared.size(), longHits.size());
        for (size_t i = 0; i < longHits.size(); ++i) {
            // Comparing index by index demands the same order from both ways of answering, not
            // just the same set.
            EXPECT_EQ(shortCompared[i].collider, longHits[i].collider);
            EXPECT_NEAR(shortCompared[i].distance, longHits[i].distance, 1e-3f);
            EXPECT_NEAR(shortCompared[i].point.x, longHits[i].point.x, 1e-3f);
            EXPECT_NEAR(shortCompared[i].point.y, longHits[i].point.y, 1e-3f);
            EXPECT_NEAR(shortCompared[i].normal.x, longHits[i].normal.x, 1e-3f);
            EXPECT_NEAR(shortCompared[i].normal.y, longHits[i].normal.y, 1e-3f);
            // Fractions of the two rays cannot be compared, since each is relative to its own
            // length. The short one is checked against its own distance instead: 1.5 along a ray
            // of 3 is 0.5.
            EXPECT_NEAR(shortCompared[i].fraction * length, shortCompared[i].distance, 1e-4f);
        }
        compared += static_cast<int>(longHits.size());
    }
    EXPECT_GT(compared, 200) << "the field is dense enough to test something";
}

TEST_F(PhysicsTest, OverlapCircleUsesTheRealShapesAndTheMask) {
    Box(Object("Corner", {0, 0}, 10), {2, 2});  // corner at (1, 1)
    SceneObject& turned = Object("Turned", {5, 0}, 10);
    turned.transform().SetLocalRotation(45);
    Box(turned, {2, 2});  // a diamond reaching x = 5 - 1.414
    Circle(Object("Stone", {0, 5}, 10), 0.5f);
    Circle(Object("Rabbit", {0.2f, 5}, 15), 0.5f);

    // Within both bounding boxes, outside both shapes.
    EXPECT_TRUE(world.OverlapCircleAll({1.6f, 1.6f}, 0.8f).empty()) << "0.85 from the corner";
    EXPECT_EQ(Names(world.OverlapCircleAll({1.5f, 1.5f}, 0.8f)), Lines{"Corner"}) << "0.71 from the corner";
    // The circle's box reaches x = 3.6, just past the tip at 3.586, so the boxes overlap. The
    // slanted side itself is about 0.98 away from the centre, far more than the radius of 0.4.
    EXPECT_TRUE(world.OverlapCircleAll({3.2f, 1.0f}, 0.4f).empty()) << "beside the diamond's tip, in its box";
    // The circle reaches x = 3.7, past the tip at 3.586.
    EXPECT_EQ(Names(world.OverlapCircleAll({3.5f, 0}, 0.2f)), Lines{"Turned"});
    EXPECT_TRUE(world.OverlapCircleAll({2, 0}, 1).empty()) << "touching a face at one point does not count";
    // With radius 0 the circle is a point, and being inside has to count by itself: no distance is
    // smaller than a radius of 0.
    EXPECT_EQ(Names(world.OverlapCircleAll({0, 0}, 0)), Lines{"Corner"}) << "a point inside counts";

    EXPECT_EQ(Names(world.OverlapCircleAll({0, 5}, 0.5f)), (Lines{"Stone", "Rabbit"})) << "in order of entry";
    EXPECT_EQ(Names(world.OverlapCircleAll({0, 5}, 0.5f, LayerBit(10))), Lines{"Stone"});
    EXPECT_EQ(world.OverlapCircle({0, 5}, 0.5f, LayerBit(15))->Owner().Name(), "Rabbit");
    // A mask that matches nothing gives null, which callers must check before following the
    // pointer.
    EXPECT_EQ(world.OverlapCircle({0, 5}, 0.5f, LayerBit(3)), nullptr);

    // No frame runs between this and the query, so the change must be seen at once.
    scene.Find("Stone")->SetActive(false);
    EXPECT_EQ(Names(world.OverlapCircleAll({0, 5}, 0.5f)), Lines{"Rabbit"})
        << "inactive objects are not found";
}

TEST_F(PhysicsTest, CellCentreCirclesSeeTheirOwnTileAndNotTheNeighbours) {
    // The spawn test: a circle of 0.5 at a cell's centre overlaps what stands on that cell.
    Tiles("tile_Collider", {{0, 0}, {2, 0}, {1, 1}});
    // Cell {1, 0} is empty. The tiles to its left, to its right and above are each exactly 0.5
    // from its centre, and touching is not overlapping.
    EXPECT_TRUE(world.OverlapCircleAll({1.5f, 0.5f}, 0.5f).empty()) << "the cells around share only edges";
    EXPECT_EQ(Names(world.OverlapCircleAll({0.5f, 0.5f}, 0.5f)), Lines{"tile_Collider"});
    // A radius larger by 0.01 reaches into all three tiles, yet they belong to one collider, which
    // is listed once.
    EXPECT_EQ(Names(world.OverlapCircleAll({1.5f, 0.5f}, 0.51f)), Lines{"tile_Collider"}) << "one collider";
    // (1, 1) is a corner of the cells {0, 0} and {1, 1}. Point queries include the edges, where
    // circles that only touch do not.
    EXPECT_EQ(Names(world.OverlapPointAll({1, 1})), Lines{"tile_Collider"}) << "a shared corner";
    EXPECT_EQ(world.OverlapPoint({1.5f, 0.5f}), nullptr);
}

TEST_F(PhysicsTest, QueriesSeeObjectsPlacedByCodeBeforeAnyStep) {
    // A pool hands out a tree and places it; the next spawn check on that cell must see it.
    SceneObject& tree = Object("Tree", {-50, -50}, 10);
    Circle(tree, 0.4f);
    tree.SetActive(false);
    EXPECT_EQ(world.OverlapCircle({3.5f, 4.5f}, 0.5f, LayerBit(10)), nullptr);
    tree.SetActive(true);
    // Switched on first and moved afterwards, so the collider enters the world at (-50, -50) and
    // the query has to pick up the later move. The old place is checked too, to show that nothing
    // stays behind.
    Teleport(tree, {3.5f, 4.5f});
    EXPECT_EQ(world.OverlapCircle({3.5f, 4.5f}, 0.5f, LayerBit(10)), tree.GetComponent<Collider>());
    EXPECT_EQ(world.OverlapCircle({-50, -50}, 0.5f), nullptr);

    SceneObject& parent = Object("Root", {0, 0});
    SceneObject& child = parent.CreateChild("Sign");
    child.transform().SetLocalPosition({1, 0, 0});
    Box(child, {0.5f, 0.5f});
    // Only the parent is moved, while the collider sits on the child at local (1, 0), so it must
    // turn up at (11, 10).
    Teleport(parent, {10, 10});  // the child goes along
    EXPECT_EQ(world.OverlapPoint({11, 10}), child.GetComponent<Collider>());
    EXPECT_EQ(world.RayCast({11, 0}, {0, 1}, 20).collider, child.GetComponent<Collider>());
}

TEST_F(PhysicsTest, EachQueryFollowsTheMovesMadeSinceTheLastOne) {
    // Queries follow one another a few moves apart (a ray per walking animal): each must see the
    // moves made since the one before, of bodies and of the parents above colliders.
    SceneObject& walker = Object("Walker", {0, 0});
    Body(walker, BodyType::Kinematic);
    Circle(walker, 0.4f);
    SceneObject& cart = Object("Cart", {0, 20});
    // Two levels below the cart: the object that moves is neither the collider's own nor its
    // direct parent.
    SceneObject& wheel = cart.CreateChild("Axle").CreateChild("Wheel");
    Circle(wheel, 0.4f);
    SceneObject& sign = Object("Sign", {40, 0});
    Box(sign, {0.5f, 0.5f});
    SceneObject& post = Object("Post", {60, 0});
    SceneObject& flag = Object("Flag", {0, 0});
    Box(flag, {0.5f, 0.5f});
    // With false the flag keeps its local position (0, 0) and so jumps to the new parent's place,
    // (60, 0).
    flag.SetParent(&post, false);  // now at the post

    // One move and its result: the collider of `expected` must be found at `nowAt`, and nothing
    // may be left at `nolongerAt`.
    struct Case {
        const char* what;
        std::function<void()> move;
        Vec2 nowAt;
        SceneObject* expected;
        Vec2 nolongerAt;
    };
    // The rows run in order and build on each other: the second expects the walker to have left
    // {5, 0}, where the first put it. Reordering them breaks the places given.
    const Case cases[] = {
        {"a body moved",
         [&] {
             Teleport(walker, {5, 0});
         },
         {5, 0},
         &walker,
         {0, 0}},
        {"the same body moved again",
         [&] {
             Teleport(walker, {7, 0});
         },
         {7, 0},
         &walker,
         {5, 0}},
        {"the grandparent of a collider",
         [&] {
             Teleport(cart, {3, 20});
         },
         {3, 20},
         &wheel,
         {0, 20}},
        {"a parent turned off, moved and on",
         [&] {
             // The move happens while the cart is off, so it must not be lost when the cart comes
             // back on.
             cart.SetActive(false);
             Teleport(cart, {9, 20});
             cart.SetActive(true);
         },
         {9, 20},
         &wheel,
         {3, 20}},
        {"two objects, one after the other",
         [&] {
             Teleport(walker, {11, 0});
             Teleport(sign, {13, 0});
         },
         {13, 0},
         &sign,
         {40, 0}},
        {"a parent set afresh", [&] { flag.SetParent(&sign, false); }, {13, 0}, &flag, {60, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.move();
        // All colliders at the point are searched, because in the last row the flag and the sign
        // share (13, 0) and a query for one could return either.
        const std::vector<Collider*> here = world.OverlapPointAll(c.nowAt);
        EXPECT_TRUE(std::find(here.begin(), here.end(), c.expected->GetComponent<Collider>()) != here.end());
        EXPECT_EQ(world.OverlapPoint(c.nolongerAt), nullptr);
        bool hit = false;
        // Starts 5 below the place and goes 10 up, so that ray casts are held to the same moves as
        // the overlaps.
        for (const RaycastHit2D& h : world.RayCastAll(c.nowAt - Vec2{0, 5}, {0, 1}, 10))
            hit = hit || h.collider == c.expected->GetComponent<Collider>();
        EXPECT_TRUE(hit);
    }
    // The fifth row moved the walker as well but checked only the sign: the first of two moves
    // must not be forgotten.
    EXPECT_EQ(world.OverlapPoint({11, 0}), walker.GetComponent<Collider>());

    // An object moved and destroyed before the next query is gone, not read.
    Teleport(walker, {30, 30});
    walker.Destroy();
    scene.FlushDestroys();
    EXPECT_EQ(world.OverlapPoint({30, 30}), nullptr);
    EXPECT_EQ(world.OverlapPoint({11, 0}), nullptr);
}

TEST_F(PhysicsTest, BoundsFollowOffsetScaleAndRotationAlsoOutOfTheWorld) {
    SceneObject& point = Object("IslandLinkPoint_1", {10, 4});
    point.transform().SetLocalScale({2, 1, 1});
    BoxCollider2D& box = Box(point, {1.5f, 3});
    // Set after the collider was added, and the bounds must still follow it. The scale of 2
    // applies to x only: the width is 1.5 * 2 = 3 and the height stays 3, so both half sizes are
    // 1.5.
    box.offset = {0.25f, 0.5f};  // scaled with the object: (0.5, 0.5)
    Bounds b = box.GetBounds();
    EXPECT_NEAR(b.center.x, 10.5f, 1e-5f);
    EXPECT_NEAR(b.center.y, 4.5f, 1e-5f);
    EXPECT_NEAR(b.extents.x, 1.5f, 1e-5f);
    EXPECT_NEAR(b.extents.y, 1.5f, 1e-5f);
    EXPECT_EQ(b.center.z, 0);
    // The link point's blocking cells: the cell corners inside its box.
    int inside = 0;
    // The scan goes at least one cell beyond the box on each side, so that a box too large would
    // be noticed as well.
    for (int x = 8; x < 14; ++x)
        for (int y = 1; y < 8; ++y) inside += b.Contains({float(x), float(y), 0}) ? 1 : 0;
    EXPECT_EQ(inside, 4 * 4) << "x 9..12 and y 3..6, edges included";

    point.SetActive(false);
    EXPECT_NEAR(box.GetBounds().extents.x, 1.5f, 1e-5f) << "an inactive collider still has its box";

    SceneObject& turned = Object("Turned", {0, 0});
    turned.transform().SetLocalRotation(45);
    b = Box(turned, {2, 2}).GetBounds();
    // A square with half side 1 turned by 45 degrees reaches cos 45 + sin 45 = 1.414 along each
    // axis.
    EXPECT_NEAR(b.extents.x, std::sqrt(2.f), 1e-5f);

    b = Circle(Object("Round", {1, 1}), 0.5f).GetBounds();
    EXPECT_NEAR(b.extents.y, 0.5f, 1e-6f);

    // The bounds span the filled cells with the gaps between them. A cell covers one unit up from
    // its coordinates, so the largest x is 4 + 1 = 5 and the largest y is 5 + 1 = 6.
    b = Tiles("tile_Collider", {{2, 3}, {4, 3}, {3, 5}}).GetBounds();
    EXPECT_NEAR(b.Min().x, 2, 1e-6f);
    EXPECT_NEAR(b.Max().x, 5, 1e-6f);
    EXPECT_NEAR(b.Min().y, 3, 1e-6f);
    EXPECT_NEAR(b.Max().y, 6, 1e-6f);
}
