/*
 * Checks the cache that turns picture files into bitmaps: which sizes it rasterises at, how it
 * reads a picture's natural size, and when it reuses a bitmap instead of making another. The tests
 * lean on its counters for rasterisations and hits, and on comparing bitmap pointers, because
 * repeated work would not show in the pixels. Some call the cache directly; others render whole
 * frames and watch the counters from one frame to the next, including frames hidden under a
 * covering canvas and pictures fetched ahead.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/PictureCache.h"
#include "engine/render/SdlDrawDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using namespace engine::testing;

TEST(RenderPictureCache, SizesSnapToALadderSoZoomRarelyRasterises) {
    // Sizes below the smallest step are raised to it, so even zero gives a usable bitmap size.
    EXPECT_EQ(PictureCache::QuantiseSize(0), 8);
    EXPECT_EQ(PictureCache::QuantiseSize(128), 128);
    int last = 0;
    // Grows by one percent a turn, finer than the ladder's steps, so the checks land at many
    // places between two steps. It starts above the smallest step, where the upper bound would not
    // hold: a size of 1 may not become 8 under it.
    for (float px = 9; px < 3000; px *= 1.01f) {
        const int q = PictureCache::QuantiseSize(px);
        // Rounding goes upwards, so a bitmap is shrunk when drawn and not stretched.
        EXPECT_GE(q, px - 1e-3f);
        EXPECT_LE(q, px * 1.1f + 1) << "never much larger than drawn, at " << px;
        EXPECT_GE(q, last) << "the ladder only climbs";
        last = q;
    }
    // A slow zoom from 100 to 200 px crosses only a handful of steps.
    std::set<int> steps;
    // These are 201 different sizes. Doubling in steps of a tenth takes about 7.3 steps, so a
    // limit of ten leaves room for the steps at both ends.
    for (float px = 100; px <= 200; px += 0.5f) steps.insert(PictureCache::QuantiseSize(px));
    EXPECT_LE(steps.size(), 10u);
}

TEST(RenderPictureCache, SvgSizeFromAttributesOrViewBox) {
    struct Case {
        const char* svg;
        bool ok;
        Vec2 size;
    };
    // Plain or px attributes win over the view box. If only the width is given, the height follows
    // the view box's shape: 64 * 16 / 32 = 32. Lengths in cm are passed over for the view box,
    // whose numbers may be parted by commas. In the last case stroke-width must not be taken for
    // width, which leaves no size at all. The opening tag is enough; the rest of the file is not
    // needed.
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="256" height="128">)", true, {256, 128}},
        {R"(<?xml version="1.0"?><svg viewBox="0 0 179.2 256" xmlns="http://www.w3.org/2000/svg">)",
         true,
         {179.2f, 256}},
        {R"(<svg width="64px" viewBox="0 0 32 16">)", true, {64, 32}},
        {R"(<svg width="10cm" height="5cm" viewBox="0,0,100,50">)", true, {100, 50}},
        {R"(<svg stroke-width="3">)", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.svg);
        Vec2 s;
        EXPECT_EQ(ParseSvgSize(c.svg, s), c.ok);
        if (c.ok) {
            EXPECT_NEAR(s.x, c.size.x, 1e-3f);
            EXPECT_NEAR(s.y, c.size.y, 1e-3f);
        }
    }
}

TEST(RenderPictureCache, SamePictureAndSizeIsRasterisedOnce) {
    TempContent content;
    content.WriteSvg("ItemSpriteAssets/Item_1001", 128, 128);
    PictureCache cache(content.Root());
    EXPECT_EQ(cache.NaturalSize("ItemSpriteAssets/Item_1001"), (Vec2{128, 128}));
    EXPECT_EQ(cache.Rasterisations(), 0) << "the size is read from the file, not by drawing it";
    BitmapPtr a = cache.Get("ItemSpriteAssets/Item_1001", 96, 96);
    ASSERT_TRUE(a);
    EXPECT_GE(a->Width(), 96);
    BitmapPtr b = cache.Get("ItemSpriteAssets/Item_1001", 95.5f, 95.5f);  // the same step
    // Compares pointers: the second request gets the very same bitmap, not an equal copy.
    EXPECT_EQ(a, b);
    EXPECT_EQ(cache.Rasterisations(), 1);
    // The first Get was a rasterisation and reading the natural size counts as neither, so only
    // the second Get is a hit.
    EXPECT_EQ(cache.Hits(), 1);
    BitmapPtr big = cache.Get("ItemSpriteAssets/Item_1001", 400, 400);
    EXPECT_GE(big->Width(), 400);
    EXPECT_EQ(cache.Rasterisations(), 2);
    // A path works as well as a key, and names the same file.
    EXPECT_EQ(cache.Resolve(content.Root() + "/sprites/ItemSpriteAssets/Item_1001.svg"),
              cache.Resolve("ItemSpriteAssets/Item_1001"));
}

TEST(RenderPictureCache, MissingPictureLogsOnceAndDrawsNothing) {
    TempContent content;
    PictureCache cache(content.Root());
    // Has to be listening before the first lookup, since that is the one that logs.
    LogCapture log;
    EXPECT_EQ(cache.Get("Nowhere/Thing", 10, 10), nullptr);
    // Another size of the same missing picture must not log again, so the failure is remembered
    // for the picture and not for each size.
    EXPECT_EQ(cache.Get("Nowhere/Thing", 20, 20), nullptr);
    EXPECT_EQ(cache.NaturalSize("Nowhere/Thing"), (Vec2{}));
    EXPECT_EQ(log.Count(LogLevel::Error, "Nowhere/Thing"), 1);
}

TEST(RenderPictureCache, BrokenPictureIsAnErrorNotACrash) {
    TempContent content;
    { std::ofstream(content.Root() + "/sprites/Broken.png") << "not a png"; }
    // The stream above closed at the end of its statement, so the bytes are on disk before the
    // cache looks for them.
    PictureCache cache(content.Root());
    LogCapture log;
    EXPECT_EQ(cache.Get("Broken", 10, 10), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Broken"), 1);
}

TEST(RenderPictureCache, SecondFrameOfASteadySceneRasterisesNothing) {
    TempContent content;
    content.WriteSvg("World/Tree", 179, 256, "#4FA34A");
    content.WriteSvg("World/Stone", 115, 90, "#9197A3");
    FrontScene fs(640, 360, content.Root());
    fs.scene.CreateObject("Camera").AddComponent<Camera>();
    for (int i = 0; i < 50; ++i) {
        SceneObject& o = fs.scene.CreateObject("Thing");
        o.transform().SetPosition({(i % 10) - 5.f, (i / 10) - 2.f, 0});
        // Two pictures alternate over fifty objects, so the expected count follows the pictures
        // and not the objects.
        o.AddComponent<SpriteRenderer>().sprite = i % 2 ? "World/Tree" : "World/Stone";
    }
    std::string error;
    auto device = SdlDrawDevice::Offscreen(640, 360, error);
    ASSERT_TRUE(device) << error;
    PictureCache& cache = fs.front.pictures();
    fs.front.renderer().Render(fs.scene, *device);
    const int64_t first = cache.Rasterisations();
    EXPECT_EQ(first, 2) << "one bitmap per picture at this zoom";
    // Added up because a picture may be held as a plain texture or as a scaled copy; the sum must
    // stay the same whichever way was taken.
    const size_t textures = device->TextureCount() + device->VariantCount();
    EXPECT_GE(textures, 2u);
    fs.front.renderer().Render(fs.scene, *device);
    EXPECT_EQ(cache.Rasterisations(), first);
    EXPECT_EQ(device->TextureCount() + device->VariantCount(), textures)
        << "nor does the device make new textures";
}

TEST(RenderPictureCache, PngIsReadOnceAtItsOwnSize) {
    TempContent content;
    content.WriteSvg("Src", 64, 32, "#3A9BD0");
    // Make a PNG through the off-screen renderer: a 64 x 32 picture of the SVG.
    {
        FrontScene fs(64, 32, content.Root());
        Camera& cam = fs.scene.CreateObject("Camera").AddComponent<Camera>();
        // Half the 32 px height over 128 px per unit, so the picture is drawn one to one and
        // exactly fills the 64 x 32 shot.
        cam.orthographicSize = 16.f / 128;
        fs.scene.CreateObject("S").AddComponent<SpriteRenderer>().sprite = "Src";
        std::string error;
        // Saved among the sprites so that the cache below finds it under the key Shot.
        ASSERT_TRUE(fs.front.SaveOffscreenPng(content.Root() + "/sprites/Shot.png", error)) << error;
    }
    PictureCache cache(content.Root());
    EXPECT_EQ(cache.NaturalSize("Shot"), (Vec2{64, 32}));
    BitmapPtr a = cache.Get("Shot", 300, 150);
    BitmapPtr b = cache.Get("Shot", 30, 15);
    ASSERT_TRUE(a);
    // Unlike an SVG, a PNG has one bitmap for all requested sizes, so asking for 300 and for 30 px
    // gives the same pointer.
    EXPECT_EQ(a, b);
    EXPECT_EQ(cache.Rasterisations(), 1);
    int w = 0, h = 0;
    std::vector<uint32_t> rgba;
    ASSERT_TRUE(ReadPixels(content.Root() + "/sprites/Shot.png", w, h, rgba));
    // Pixels are stored row by row; this is row 16, column 32, the middle of the picture.
    EXPECT_EQ(rgba[static_cast<size_t>(16) * w + 32], Rgb(0x3A9BD0));
}

// The loading screen covers everything: the first frame shows it alone, and from the next on what
// lies under it is rasterised a slice of each frame while it shows, so the frame that reveals the
// world rasterises nothing.
TEST(RenderPictureCache, UnderACoveringCanvasTheWorldIsReadyWhenTheCoverGoes) {
    TempContent content;
    for (int i = 0; i < 40; ++i) content.WriteSvg("World/Thing" + std::to_string(i), 64 + i, 64, "#4FA34A");
    FrontScene fs(640, 360, content.Root());
    fs.scene.CreateObject("Camera").AddComponent<Camera>();
    for (int i = 0; i < 40; ++i) {
        SceneObject& o = fs.scene.CreateObject("Thing");
        o.transform().SetPosition({(i % 10) - 5.f, (i / 10) - 2.f, 0});
        o.AddComponent<SpriteRenderer>().sprite = "World/Thing" + std::to_string(i);
    }
    SceneObject& cover = fs.scene.CreateObject("Loading");
    cover.AddComponent<Canvas>().coversScreen = true;
    auto& rt = cover.AddComponent<RectTransform>();
    // The anchors stretch the image over the whole canvas, so no part of the world shows around
    // it.
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    cover.AddComponent<Image>().color = {0.25f, 0.62f, 0.82f, 1};
    std::string error;
    auto device = SdlDrawDevice::Offscreen(640, 360, error);
    ASSERT_TRUE(device) << error;
    PictureCache& cache = fs.front.pictures();
    fs.front.renderer().Render(fs.scene, *device);
    EXPECT_EQ(cache.Rasterisations(), 0) << "the first frame shows the cover at once, nothing under it";
    // The cover's colour in bytes: 0.25 * 255 rounds to 0x40, 0.62 * 255 to 0x9E and 0.82 * 255 to
    // 0xD1.
    ASSERT_EQ(device->PixelAt(320, 180), Rgb(0x409ED1));
    int64_t before = -1;
    // Renders until a frame adds no rasterisation. Starting from -1 lets the first turn run
    // although the count is still 0, and the limit of 500 ends the loop if the count never
    // settles.
    for (int frame = 1; frame < 500 && cache.Rasterisations() != before; ++frame) {
        before = cache.Rasterisations();
        fs.front.renderer().Render(fs.scene, *device);
        ASSERT_EQ(device->PixelAt(320, 180), Rgb(0x409ED1)) << "only the cover shows, frame " << frame;
    }
    EXPECT_EQ(cache.Rasterisations(), 40) << "every picture under the cover, once";
    // Only the cover goes; the camera and the objects stay put, so the world is drawn at the sizes
    // prepared for it.
    cover.SetActive(false);
    fs.front.renderer().Render(fs.scene, *device);
    EXPECT_EQ(cache.Rasterisations(), 40) << "the frame that shows the world rasterises nothing";
    EXPECT_NE(device->PixelAt(320, 180), Rgb(0x409ED1));
}

// A picture rasterised ahead on a thread is the one the draw of that size gets, counted once; a
// draw of another size rasterises its own, and a prefetch never collected goes with the cache.
TEST(RenderPictureCache, APrefetchedPictureIsTheOneTheDrawOfThatSizeGets) {
    TempContent content;
    content.WriteSvg("UI/Backdrop", 192, 108, "#3F9FD0");
    // A separate cache makes the reference bitmap, so the counters of the one under test start
    // from zero.
    PictureCache plain(content.Root());
    const BitmapPtr expected = plain.Get("UI/Backdrop", 1280, 720);
    ASSERT_TRUE(expected);

    PictureCache cache(content.Root());
    cache.Prefetch("UI/Backdrop", 1280, 720);
    cache.Prefetch("UI/Backdrop", 1280, 720);  // already on its way: nothing more
    const BitmapPtr got = cache.Get("UI/Backdrop", 1280, 720);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->Width(), expected->Width());
    EXPECT_EQ(got->Height(), expected->Height());
    // Two prefetches and one Get add up to a single rasterisation.
    EXPECT_EQ(cache.Rasterisations(), 1);
    EXPECT_EQ(cache.Get("UI/Backdrop", 1280, 720), got) << "held from then on";
    const BitmapPtr smaller = cache.Get("UI/Backdrop", 640, 360);
    ASSERT_TRUE(smaller);
    EXPECT_LT(smaller->Width(), got->Width());
    EXPECT_EQ(cache.Rasterisations(), 2);

    // Destroyed at the end of the test with its prefetch uncollected. Being declared after the
    // content folder, it goes first, so the file is still there while the cache shuts down.
    PictureCache dropped(content.Root());
    dropped.Prefetch("UI/Backdrop", 1280, 720);
}
