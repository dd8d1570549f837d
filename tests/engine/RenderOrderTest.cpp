#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlDrawDevice.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"

using namespace engine;
using namespace engine::testing;

namespace {

SpriteRenderer& Place(Scene& scene, const char* name, Vec2 at, int order = 0, SceneObject* parent = nullptr) {
    SceneObject& o = scene.CreateObject(name, parent);
    o.transform().SetPosition({at.x, at.y, 0});
    auto& s = o.AddComponent<SpriteRenderer>();
    s.sortingOrder = order;
    return s;
}

std::vector<std::string> Names(const std::vector<RenderItem*>& items) {
    std::vector<std::string> out;
    for (RenderItem* i : items) out.push_back(i->Owner().Name());
    return out;
}

}  // namespace

TEST(RenderOrder, LowerYDrawsInFrontWithinOneSortingOrder) {
    Scene scene;
    Place(scene, "Tree", {0, 3});
    Place(scene, "Player", {0.2f, 1.5f});
    Place(scene, "Stone", {-1, 2});
    Place(scene, "Ground", {0, -50}, -10);
    Place(scene, "Cloud", {0, 10}, 5);
    // Drawn first is furthest back: the ground, then by falling y, the cloud on top.
    EXPECT_EQ(Names(Renderer::WorldDrawOrder(scene)),
              (std::vector<std::string>{"Ground", "Tree", "Stone", "Player", "Cloud"}));
}

TEST(RenderOrder, EqualPlacesKeepHierarchyOrder) {
    Scene scene;
    Place(scene, "A", {0, 0});
    Place(scene, "B", {0, 0});
    Place(scene, "C", {0, 0});
    EXPECT_EQ(Names(Renderer::WorldDrawOrder(scene)), (std::vector<std::string>{"A", "B", "C"}));
}

TEST(RenderOrder, SortingGroupSortsItsSubtreeAsOneItem) {
    // A building (a group at y 2) with a roof high above and a door below: the group sorts by
    // its own y, so the player at y 1.8 stays in front of the whole building, roof included.
    Scene scene;
    SceneObject& building = scene.CreateObject("Building");
    building.transform().SetPosition({0, 2, 0});
    building.AddComponent<SortingGroup>().sortingOrder = 0;
    Place(scene, "Roof", {0, 4}, 2, &building);
    Place(scene, "Door", {0, 1}, 1, &building);
    Place(scene, "Player", {0, 1.8f});
    Place(scene, "Tree", {0, 2.5f});
    EXPECT_EQ(Names(Renderer::WorldDrawOrder(scene)),
              (std::vector<std::string>{"Tree", "Door", "Roof", "Player"}));
}

TEST(RenderOrder, InactiveDisabledAndWidgetObjectsAreNotInTheWorld) {
    Scene scene;
    Place(scene, "Shown", {0, 0});
    Place(scene, "Hidden", {0, 0}).Owner().SetActive(false);
    Place(scene, "Off", {0, 0}).SetEnabled(false);
    SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    Place(scene, "OnCanvas", {0, 0}, 0, &canvas);
    EXPECT_EQ(Names(Renderer::WorldDrawOrder(scene)), (std::vector<std::string>{"Shown"}));
}

TEST(RenderOrder, CullingMaskFiltersByLayer) {
    Scene scene;
    Place(scene, "Ground", {0, 0}).Owner().SetLayer(0);
    Place(scene, "Animal", {0, 0}).Owner().SetLayer(15);
    EXPECT_EQ(Names(Renderer::WorldDrawOrder(scene, 1u << 15)), (std::vector<std::string>{"Animal"}));
}

TEST(RenderOrder, FrontSpriteCoversTheOneBehindOnScreen) {
    TempContent content;
    content.WriteSvg("Test/Red", 128, 128, "#FF0000");
    content.WriteSvg("Test/Blue", 128, 128, "#0000FF");
    FrontScene fs(256, 256, content.Root());
    SceneObject& camObject = fs.scene.CreateObject("Camera");
    Camera& cam = camObject.AddComponent<Camera>();
    cam.orthographicSize = 1;  // 128 px per unit on a 256 px screen
    cam.backgroundColor = {0, 1, 0, 1};
    SpriteRenderer& back = Place(fs.scene, "Back", {0, 0.25f});
    back.sprite = "Test/Red";
    SpriteRenderer& front = Place(fs.scene, "Front", {0.25f, 0});
    front.sprite = "Test/Blue";
    front.pivot = {0, 0};  // its lower-left corner at (0.25, 0)

    std::string error;
    auto device = SdlDrawDevice::Offscreen(256, 256, error);
    ASSERT_TRUE(device) << error;
    fs.front.renderer().Render(fs.scene, *device);
    // Back covers x -0.5..0.5, y -0.25..0.75; front x 0.25..1.25, y 0..1. Device y is down.
    auto px = [&](float wx, float wy) { return device->PixelAt(int(128 + wx * 128), int(128 - wy * 128)); };
    EXPECT_EQ(px(0.4f, 0.5f), Rgb(0x0000FF)) << "the lower sprite is in front where they overlap";
    EXPECT_EQ(px(-0.3f, 0.5f), Rgb(0xFF0000));
    EXPECT_EQ(px(-0.9f, -0.9f), Rgb(0x00FF00)) << "the camera's background";

    // Mirrored by a negative x scale, the front sprite swings to the left of its pivot.
    front.transform().SetLocalScale({-1, 1, 1});
    fs.front.renderer().Render(fs.scene, *device);
    EXPECT_EQ(px(0.1f, 0.5f), Rgb(0x0000FF));
    EXPECT_EQ(px(0.4f, 0.5f), Rgb(0xFF0000));
    EXPECT_EQ(px(0.6f, 0.5f), Rgb(0x00FF00));
}
