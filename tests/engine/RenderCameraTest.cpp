#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/render/Camera.h"

using namespace engine;
using namespace engine::testing;

TEST(RenderCamera, WorldAndScreenConvertBothWays) {
    struct Case {
        const char* what;
        Vec3 camera;
        float size;
        Vec2 screen;
        Vec3 world;
        Vec2 want;  // pixels from the bottom-left
    };
    const Case cases[] = {
        {"centre of the view", {0, 0, -10}, 5, {1280, 720}, {0, 0, 0}, {640, 360}},
        {"one unit up is 72 px up", {0, 0, -10}, 5, {1280, 720}, {0, 1, 0}, {640, 432}},
        {"top-right corner", {0, 0, -10}, 5, {1280, 720}, {1280.f / 144, 5, 0}, {1280, 720}},
        {"moved camera", {10, -4, 0}, 2.5f, {1920, 1080}, {11, -4, 0}, {960 + 216, 540}},
        {"zoomed out", {3, 3, 0}, 10, {800, 600}, {3, -7, 0}, {400, 0}},
    };
    Scene scene;
    Camera& cam = scene.CreateObject("Camera").AddComponent<Camera>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cam.transform().SetPosition(c.camera);
        cam.orthographicSize = c.size;
        const Vec2 s = cam.WorldToScreenPoint(c.world, c.screen);
        EXPECT_NEAR(s.x, c.want.x, 1e-3f);
        EXPECT_NEAR(s.y, c.want.y, 1e-3f);
        const Vec3 back = cam.ScreenToWorldPoint(s, c.screen);
        EXPECT_NEAR(back.x, c.world.x, 1e-4f);
        EXPECT_NEAR(back.y, c.world.y, 1e-4f);
    }
}

TEST(RenderCamera, ViewportAndSceneScreenAreUsed) {
    FrontScene fs(1000, 500);
    Camera& mini = fs.scene.CreateObject("MiniMap").AddComponent<Camera>();
    mini.orthographicSize = 10;
    mini.viewport[0] = 0.75f;
    mini.viewport[1] = 0.5f;
    mini.viewport[2] = 0.25f;
    mini.viewport[3] = 0.5f;
    // The mini-map's centre is the centre of its corner of the screen.
    EXPECT_EQ(mini.WorldToScreenPoint({0, 0, 0}), (Vec2{875, 375}));
    EXPECT_FLOAT_EQ(mini.PixelsPerUnit({1000, 500}), 250.f / 20);
    EXPECT_EQ(mini.ViewSize({1000, 500}), (Vec2{20, 20}));
}

TEST(RenderCamera, MainPrefersTheTaggedCamera) {
    Scene scene;
    Camera& mini = scene.CreateObject("MiniMap").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(scene), &mini);
    SceneObject& mainObject = scene.CreateObject("Main Camera");
    mainObject.SetTag("MainCamera");
    Camera& main = mainObject.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(scene), &main);
}
