// Physics components made from template data.
#include "PhysicsTestSupport.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/TemplateLoader.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"

using namespace engine;
using namespace engine::testing;

namespace {

// Adds template loading to the physics fixture. Objects are built into the fixture's own scene, so
// its physics world acts on them and the inherited helpers work on them as well.
class PhysicsTemplate : public PhysicsTest {
  protected:
    // The render components are needed too, because a tilemap collider takes its boxes from a
    // TileMap on the same object.
    PhysicsTemplate() {
        RegisterPhysicsComponents(registry);
        RegisterRenderComponents(registry);
    }
    // The loader lives for this call alone, while the built object stays in the scene. Pass a
    // report to collect the errors of bad fields; the result is the template's root object.
    SceneObject* Build(const char* text, BuildReport* report = nullptr) {
        TemplateLoader loader(TemplateEnvironment{&registry, nullptr});
        return loader.Build(scene, Json::parse(text), nullptr, "test.json", report);
    }
    ComponentRegistry registry;
};

}  // namespace

// A layer mask may be written as a list of layer numbers or as the finished bit mask: 1024 is 1 <<
// 10, the same as the list [10].
TEST_F(PhysicsTemplate, ReadsBodyAndColliderFields) {
    SceneObject* player = Build(R"({
        "name": "Player", "position": [2, 3, 0],
        "components": [
            {"type": "Rigidbody2D", "bodyType": "Kinematic", "mass": 3, "linearDamping": 0.5,
             "freezeRotation": false, "velocity": [1, 0]},
            {"type": "CircleCollider2D", "radius": 0.75, "offset": [0, 0.25], "isTrigger": true,
             "layerMask": [8, 10, 12, 15]}
        ],
        "children": [
            {"name": "Feet", "components": [{"type": "BoxCollider2D", "size": [0.6, 0.3], "layerMask": 1024}]}
        ]})");
    ASSERT_NE(player, nullptr);
    auto* rb = player->GetComponent<Rigidbody2D>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->bodyType, BodyType::Kinematic);
    EXPECT_EQ(rb->mass, 3);
    EXPECT_EQ(rb->linearDamping, 0.5f);
    EXPECT_FALSE(rb->freezeRotation);
    EXPECT_EQ(rb->Velocity(), (Vec2{1, 0}));
    auto* circle = player->GetComponent<CircleCollider2D>();
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->radius, 0.75f);
    EXPECT_EQ(circle->offset, (Vec2{0, 0.25f}));
    EXPECT_TRUE(circle->isTrigger);
    EXPECT_EQ(circle->layerMask, LayerBit(8) | LayerBit(10) | LayerBit(12) | LayerBit(15));
    EXPECT_EQ(circle->AttachedRigidbody(), rb);
    auto* feet = player->Find("Feet")->GetComponent<BoxCollider2D>();
    ASSERT_NE(feet, nullptr);
    EXPECT_EQ(feet->size, (Vec2{0.6f, 0.3f}));
    EXPECT_EQ(feet->layerMask, 1024u);
    EXPECT_EQ(feet->AttachedRigidbody(), rb) << "a child's collider rides its parent's body";
    Steps(5);
    // Five steps of 0.02 at speed 1 give 0.1. The damping of 0.5 in the template must not slow a
    // kinematic body, or it would fall short by more than the tolerance.
    EXPECT_NEAR(player->transform().Position().x, 2.1f, 1e-4f) << "kinematic, moving at its velocity";
}

// The map has one column of five tiles with its left face at x = 3. Drawing is switched off, which
// must not stop the tiles from blocking.
TEST_F(PhysicsTemplate, TileColliderBlocksWithTheMapsTiles) {
    Build(R"({
        "name": "tile_Collider", "layer": 0,
        "components": [
            {"type": "TileMap", "drawEnabled": false,
             "grid": {"origin": [3, -2], "palette": ["", "Block"], "rows": [[1], [1], [1], [1], [1]]}},
            {"type": "TilemapCollider2D"}
        ]})");
    auto* tiles = scene.Find("tile_Collider")->GetComponent<TilemapCollider2D>();
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(tiles->BoxCount(), 5u);
    SceneObject& player = Object("Player", {0, 0.5f});
    Rigidbody2D& rb = Body(player);
    Circle(player, 0.4f);
    // Sixty steps of 0.02 at speed 5 would carry the player 6 units, so it is the wall that ends
    // the walk. The velocity is set again before each step, which keeps the player pushing against
    // the tiles after the first contact.
    for (int i = 0; i < 60; ++i) {
        rb.SetVelocity({5, 0});
        Steps(1);
    }
    // The circle's centre stops one radius before the face: 3 - 0.4 = 2.6. The tolerance leaves
    // room for a slight overlap or gap at rest.
    EXPECT_NEAR(player.transform().Position().x, 2.6f, 0.02f);
}

// A bad value costs its own field and no more: the object and both components are still made.
TEST_F(PhysicsTemplate, ReportsBadValuesAndKeepsTheDefaults) {
    LogCapture capture;
    BuildReport report;
    SceneObject* o = Build(R"({
        "name": "Odd",
        "components": [
            {"type": "Rigidbody2D", "bodyType": "Floating"},
            {"type": "BoxCollider2D", "layerMask": [3, 99], "size": "big"}
        ]})",
                           &report);
    ASSERT_NE(o, nullptr);
    // One error each for the unknown body type, layer 99 and the size that is not a vector.
    EXPECT_EQ(report.errors.size(), 3u) << ::testing::PrintToString(report.errors);
    EXPECT_EQ(o->GetComponent<Rigidbody2D>()->bodyType, BodyType::Dynamic);
    // The valid 3 in the list is not kept: one bad layer drops the whole list, and the mask stays
    // at its default instead of becoming LayerBit(3).
    EXPECT_EQ(o->GetComponent<BoxCollider2D>()->layerMask, kAllLayers);
    EXPECT_EQ(o->GetComponent<BoxCollider2D>()->size, (Vec2{1, 1}));
}
