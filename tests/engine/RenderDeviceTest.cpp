/*
 * Renders small scenes into an off-screen device and reads pixels back to check clipping to a
 * viewport, partly filled images, tinting and blending, and how many scaled copies a zoom leaves
 * behind. Each test writes its own pictures to a temporary content folder and builds a scene
 * around them. Several tests then change a component and render again into the same device, so
 * they also show that a frame keeps nothing of the last one.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "UiWidgetTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/SdlDrawDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TileMap.h"

using namespace engine;
using namespace engine::testing;

namespace {
// Owns the device for one test and puts the reason into the failure message if it cannot be
// created.
struct Offscreen {
    Offscreen(int w, int h) {
        std::string error;
        device = SdlDrawDevice::Offscreen(w, h, error);
        EXPECT_TRUE(device) << error;
    }
    std::unique_ptr<SdlDrawDevice> device;
};
}  // namespace

TEST(RenderDevice, MiniMapCameraDrawsOnlyInsideItsViewport) {
    TempContent content;
    content.WriteSvg("Tiles/Sand", 128, 128, "#F2DDA4");
    FrontScene fs(400, 200, content.Root());
    Camera& main = fs.scene.CreateObject("Main").AddComponent<Camera>();
    main.backgroundColor = {0, 0, 1, 1};
    main.orthographicSize = 100;  // the tiles are far too small to matter here
    SceneObject& miniObject = fs.scene.CreateObject("Mini");
    Camera& mini = miniObject.AddComponent<Camera>();
    // The mini-map has to be drawn after the main camera, whose background fills the whole screen
    // and would otherwise cover it.
    mini.depth = 1;
    // The viewport is 100 px high and shows one unit, so the block of tiles reaches well past its
    // edges and only the clip keeps them off the pixels around it.
    mini.orthographicSize = 0.5f;
    mini.viewport[0] = 0.75f;
    mini.viewport[2] = 0.25f;
    mini.viewport[3] = 0.5f;  // the bottom-right 100 x 100 pixels
    TileMap& map = fs.scene.CreateObject("Ground").AddComponent<TileMap>();
    for (int x = -3; x < 3; ++x)
        for (int y = -3; y < 3; ++y) map.SetTile(x, y, "Tiles/Sand");
    Offscreen o(400, 200);
    fs.front.renderer().Render(fs.scene, *o.device);
    EXPECT_EQ(o.device->PixelAt(350, 150), Rgb(0xF2DDA4)) << "inside the mini-map";
    EXPECT_EQ(o.device->PixelAt(290, 150), Rgb(0x0000FF))
        << "left of it: the opaque tile copy kept to the clip";
    EXPECT_EQ(o.device->PixelAt(350, 90), Rgb(0x0000FF)) << "above it";
}

TEST(RenderDevice, FilledImageShowsItsFillAmountFromTheChosenSide) {
    TempContent content;
    content.WriteSvg("UI/Bar", 200, 20, "#01FF01");
    FrontScene fs(1920, 1080, content.Root());
    SceneObject& canvas = MakeCanvas(fs.scene);
    SceneObject& bar = MakeWidget(canvas, "Bar", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 20}});
    Image& img = *bar.GetComponent<Image>();
    img.sprite = "UI/Bar";
    img.type = Image::Type::Filled;
    img.fillAmount = 0.25f;
    Offscreen o(1920, 1080);
    // The bar spans x 100 to 300 and its middle row is 110 px above the bottom, while device rows
    // count from the top. A quarter of 200 px is 50, so the fill covers 100 to 150 from the left,
    // or 250 to 300 from the right.
    auto at = [&](int x) { return o.device->PixelAt(x, 1080 - 110); };
    fs.front.renderer().Render(fs.scene, *o.device);
    EXPECT_EQ(at(120), Rgb(0x01FF01));
    EXPECT_EQ(at(170), Rgb(0x000000));
    img.fillOrigin = 1;  // from the right
    fs.front.renderer().Render(fs.scene, *o.device);
    EXPECT_EQ(at(120), Rgb(0x000000));
    EXPECT_EQ(at(280), Rgb(0x01FF01));
    img.fillAmount = 0;
    fs.front.renderer().Render(fs.scene, *o.device);
    EXPECT_EQ(at(280), Rgb(0x000000));
}

TEST(RenderDevice, TintAndTransparencyBlend) {
    TempContent content;
    content.WriteSvg("World/White", 128, 128, "#FFFFFF");
    FrontScene fs(128, 128, content.Root());
    Camera& cam = fs.scene.CreateObject("Camera").AddComponent<Camera>();
    // One unit fills the 128 px screen, so the picture is drawn at its own size and covers every
    // pixel.
    cam.orthographicSize = 0.5f;
    cam.backgroundColor = {0, 0, 0, 1};
    SpriteRenderer& s = fs.scene.CreateObject("S").AddComponent<SpriteRenderer>();
    s.sprite = "World/White";
    s.color = {1, 0, 0, 0.5f};
    Offscreen o(128, 128);
    fs.front.renderer().Render(fs.scene, *o.device);
    const uint32_t p = o.device->PixelAt(64, 64);
    EXPECT_NEAR(static_cast<int>(p >> 24), 128, 2) << "half red over black";
    EXPECT_EQ((p >> 16) & 0xFF, 0u);
    s.color = {1, 1, 1, 1};  // an opaque picture drawn untinted is copied as it is
    fs.front.renderer().Render(fs.scene, *o.device);
    EXPECT_EQ(o.device->PixelAt(64, 64), Rgb(0xFFFFFF));
}

TEST(RenderDevice, ZoomDoesNotPileUpScaledCopies) {
    TempContent content;
    content.WriteSvg("World/Tree", 179, 256, "#4FA34A");
    FrontScene fs(640, 360, content.Root());
    Camera& cam = fs.scene.CreateObject("Camera").AddComponent<Camera>();
    for (int i = 0; i < 20; ++i) {
        SceneObject& o = fs.scene.CreateObject("Tree");
        o.transform().SetPosition({(i % 5) - 2.f, (i / 5) - 2.f, 0});
        o.AddComponent<SpriteRenderer>().sprite = "World/Tree";
    }
    Offscreen o(640, 360);
    size_t most = 0;
    for (int f = 0; f < 120; ++f) {
        // The size falls from 5 to 3.81, so a tree two units tall grows from 72 to about 94 px.
        // That is some 30 percent, only a few steps of the cache's size ladder.
        cam.orthographicSize = 5 - f * 0.01f;  // every frame a new drawn size
        fs.front.renderer().Render(fs.scene, *o.device);
        // Keeps the peak, since copies are dropped again and the count after the last frame could
        // hide a pile-up.
        most = std::max(most, o.device->VariantCount());
    }
    // A size or two per frame (rounding), kept for a couple of frames: not 20 trees x 120 frames.
    EXPECT_LE(most, 12u);
    EXPECT_LE(fs.front.pictures().Rasterisations(), 6) << "the ladder, not every frame";
}
