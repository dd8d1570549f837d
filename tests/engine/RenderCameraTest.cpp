/*
 * Checks the camera's conversions between world units and screen pixels, which camera a scene
 * treats as its main one, and how the camera's background meets the renderer's empty colour. The
 * conversion and selection tests work on scene objects alone and draw nothing. The last test
 * renders a whole frame into an offscreen device and reads single pixels back. Tables drive most
 * of it, and a trace or message names the failing row.
 */
#include <gtest/gtest.h>

#include <functional>

#include "RenderTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlDrawDevice.h"

using namespace engine;
using namespace engine::testing;

TEST(RenderCamera, WorldAndScreenConvertBothWays) {
    struct Case {
        const char* what;
        Vec3 camera;
        // Half the view's height in world units: size 5 on a 720 pixel high screen gives 720 / (2
        // * 5) = 72 pixels per unit.
        float size;
        Vec2 screen;
        Vec3 world;
        Vec2 want;  // pixels from the bottom-left
    };
    // In the moved camera row 1080 / (2 * 2.5) = 216 pixels per unit, so a point one unit to the
    // right lands 216 pixels from the centre, 960.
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
        // Converts the computed point, not the expected one, so this checks that the two
        // conversions undo each other. Depth is not compared.
        const Vec3 back = cam.ScreenToWorldPoint(s, c.screen);
        EXPECT_NEAR(back.x, c.world.x, 1e-4f);
        EXPECT_NEAR(back.y, c.world.y, 1e-4f);
    }
}

TEST(RenderCamera, ViewportAndSceneScreenAreUsed) {
    FrontScene fs(1000, 500);
    Camera& mini = fs.scene.CreateObject("MiniMap").AddComponent<Camera>();
    mini.orthographicSize = 10;
    // Left, bottom, width and height as fractions of the screen: here 250 x 250 pixels starting at
    // (750, 250), whose centre is (875, 375).
    mini.viewport[0] = 0.75f;
    mini.viewport[1] = 0.5f;
    mini.viewport[2] = 0.25f;
    mini.viewport[3] = 0.5f;
    // The mini-map's centre is the centre of its corner of the screen.
    EXPECT_EQ(mini.WorldToScreenPoint({0, 0, 0}), (Vec2{875, 375}));
    // The scale comes from the viewport's height, 250 pixels for 2 * 10 units, not from the
    // screen's 500.
    EXPECT_FLOAT_EQ(mini.PixelsPerUnit({1000, 500}), 250.f / 20);
    EXPECT_EQ(mini.ViewSize({1000, 500}), (Vec2{20, 20}));
}

TEST(RenderCamera, MainPrefersTheTaggedCamera) {
    Scene scene;
    Camera& mini = scene.CreateObject("MiniMap").AddComponent<Camera>();
    // With no tagged camera in the scene, an untagged one serves as main.
    EXPECT_EQ(Camera::Main(scene), &mini);
    SceneObject& mainObject = scene.CreateObject("Main Camera");
    mainObject.SetTag("MainCamera");
    Camera& main = mainObject.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(scene), &main);

    // The cameras found are kept while the tree stays as it was: every change must be seen, and
    // another scene asked in between has cameras of its own.
    Scene other;
    Camera& elsewhere = other.CreateObject("Camera").AddComponent<Camera>();
    const struct {
        const char* change;
        std::function<void()> make;
        Camera* expected;
    } steps[] = {
        {"the other scene asked", [] {}, &main},
        {"the main camera switched off", [&] { main.SetEnabled(false); }, &mini},
        {"and on", [&] { main.SetEnabled(true); }, &main},
        {"its object switched off", [&] { mainObject.SetActive(false); }, &mini},
        {"the tag moved to the mini-map",
         [&] {
             // Active again but untagged, so the mini-map wins by its tag alone, and a camera is
             // left for the next step to fall back on.
             mainObject.SetActive(true);
             mainObject.SetTag("Untagged");
             mini.Owner().SetTag("MainCamera");
         },
         &mini},
        {"the mini-map destroyed",
         [&] {
             mini.Owner().Destroy();
             scene.FlushDestroys();
         },
         &main},
    };
    // The steps build on each other, so their order matters.
    for (const auto& step : steps) {
        step.make();
        // Asked before the first scene in every step, so an answer kept for one scene cannot pass
        // for the other's.
        EXPECT_EQ(Camera::Main(other), &elsewhere) << step.change;
        EXPECT_EQ(Camera::Main(scene), step.expected) << step.change;
    }
}

TEST(RenderCamera, TheScreenShowsTheBackgroundWhereACameraClearsAndTheEmptyColourElsewhere) {
    // The first camera's opaque background can stand in for the screen's clear; a translucent
    // one, a part of the screen or no clear at all must leave the empty colour around or under it.
    struct Case {
        const char* what;
        Color background;
        bool clear;
        float viewportWidth;
        uint32_t left, right;  // pixels in the left and the right half
    };
    const Case cases[] = {
        {"opaque, whole screen", {1, 0, 0, 1}, true, 1, Rgb(0xFF0000), Rgb(0xFF0000)},
        {"opaque, left half", {1, 0, 0, 1}, true, 0.5f, Rgb(0xFF0000), Rgb(0x0000FF)},
        {"no clear", {1, 0, 0, 1}, false, 1, Rgb(0x0000FF), Rgb(0x0000FF)},
        {"half transparent", {1, 0, 0, 0.5f}, true, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrontScene fs(100, 50);
        fs.front.renderer().emptyColor = {0, 0, 1, 1};
        Camera& cam = fs.scene.CreateObject("Camera").AddComponent<Camera>();
        cam.backgroundColor = c.background;
        cam.clearBackground = c.clear;
        // At 0.5 the camera covers columns 0 to 49, so the sample at x 20 lies inside it and the
        // one at x 80 outside.
        cam.viewport[2] = c.viewportWidth;
        std::string error;
        auto device = SdlDrawDevice::Offscreen(100, 50, error);
        ASSERT_TRUE(device) << error;
        fs.front.renderer().Render(fs.scene, *device);
        // A zero marks the blended row, which is compared with a tolerance because half of 255 is
        // no whole number.
        if (c.left) {
            EXPECT_EQ(device->PixelAt(20, 25), c.left);
            EXPECT_EQ(device->PixelAt(80, 25), c.right);
        } else {
            // Red at half strength over the blue.
            const uint32_t p = device->PixelAt(50, 25);
            // Red sits in the top byte, then green, then blue.
            EXPECT_NEAR(static_cast<int>(p >> 24), 128, 2);
            EXPECT_EQ((p >> 16) & 0xFF, 0u);
            EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 128, 2);
        }
    }
}
