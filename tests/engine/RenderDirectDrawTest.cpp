// The software renderer's direct paths (pictures, tinted pictures, text and fills drawn straight
// into the target, band by band) against SDL's own renderer drawing the same frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>

#include "RenderTestSupport.h"
#include "UiWidgetTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/PixelRows.h"
#include "engine/render/SdlDrawDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::testing;

namespace {

constexpr int kShotWidth = 320, kShotHeight = 200;

// A backdrop of changing colours (so a wrong blend shows) and a picture with clear, half-clear,
// soft and opaque parts.
void WriteDirectDrawPictures(const TempContent& content) {
    auto write = [&](const std::string& key, int w, int h, const std::string& body) {
        std::ofstream(content.Root() + "/sprites/" + key + ".svg")
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h << "\">"
            << body << "</svg>";
    };
    std::filesystem::create_directories(content.Root() + "/sprites/Test");
    write(
        "Test/Backdrop", 320, 200,
        R"svg(<defs><linearGradient id="g"><stop offset="0" stop-color="#D03020"/><stop offset="1" stop-color="#2040E0"/></linearGradient></defs>)svg"
        R"svg(<rect width="320" height="200" fill="url(#g)"/><rect x="40" width="30" height="200" fill="#30C050"/>)svg"
        R"svg(<rect y="120" width="320" height="25" fill="#F0F0F0"/><rect y="60" width="320" height="12" fill="#101010"/>)svg");
    write(
        "Test/HalfClear", 120, 90,
        R"svg(<defs><linearGradient id="f"><stop offset="0" stop-color="#FFC040" stop-opacity="0"/><stop offset="1" stop-color="#FFC040" stop-opacity="1"/></linearGradient></defs>)svg"
        R"svg(<ellipse cx="60" cy="80" rx="55" ry="8" fill="#000" fill-opacity="0.25"/>)svg"
        R"svg(<circle cx="45" cy="40" r="32" fill="#4FA34A" stroke="#3B2A22" stroke-width="3"/>)svg"
        R"svg(<rect x="70" y="10" width="45" height="60" fill="url(#f)"/><rect x="80" y="30" width="20" height="20" fill="#8040C0" fill-opacity="0.5"/>)svg");
    write(
        "Test/Square", 60, 60,
        R"svg(<rect width="60" height="60" fill="#E0A070"/><rect x="20" width="20" height="60" fill="#205080"/>)svg");
}

SpriteRenderer& AddDirectDrawSprite(Scene& scene, const char* key, Vec2 at, int order,
                                    Color color = {1, 1, 1, 1}, float scaleX = 1) {
    SceneObject& o = scene.CreateObject(key);
    o.transform().SetPosition({at.x, at.y, 0});
    o.transform().SetLocalScale({scaleX, 1, 1});
    auto& s = o.AddComponent<SpriteRenderer>();
    s.sprite = key;
    s.sortingOrder = order;
    s.color = color;
    return s;
}

struct DirectDrawCase {
    const char* name;
    const char* sprite;  // nullptr: a coloured rectangle on a canvas
    Color color;
    Vec2 at;           // world position (a unit is 128 pixels, the view's centre at 0, 0)
    float scaleX = 1;  // -1 mirrors
    bool text = false;
};

// What each frame shows over the backdrop, and how far SDL's pixels may be from the direct ones.
// The tinted and faded pictures, text and fills are blended exactly as SDL blends them. The plain
// blend of an untinted half-clear picture rounds each channel to the nearest step, while SDL's
// own blitter for it divides by 256 and comes out up to five steps darker (its result alpha over
// an opaque pixel is not even opaque); the direct path keeps the exact blend.
const DirectDrawCase kDirectDrawCases[] = {
    {"half-clear, untinted", "Test/HalfClear", {1, 1, 1, 1}, {0.1f, 0}},
    {"half-clear, tinted", "Test/HalfClear", {0.9f, 0.5f, 0.2f, 1}, {0.1f, 0}},
    {"half-clear, tinted and faded", "Test/HalfClear", {0.3f, 0.8f, 1, 0.6f}, {-0.3f, 0.2f}},
    {"half-clear, faded", "Test/HalfClear", {1, 1, 1, 0.4f}, {0.2f, -0.1f}},
    {"half-clear, mirrored, over the edge", "Test/HalfClear", {0.7f, 1, 0.7f, 0.8f}, {1.1f, 0.5f}, -1},
    {"opaque, tinted", "Test/Square", {0.5f, 0.7f, 0.9f, 1}, {-0.5f, 0}},
    {"opaque, tinted and faded", "Test/Square", {1, 0.5f, 0.5f, 0.5f}, {-1.2f, -0.7f}},
    {"opaque fill", nullptr, {0.2f, 0.4f, 0.6f, 1}, {}},
    {"half-clear fill", nullptr, {0.9f, 0.1f, 0.3f, 0.45f}, {}},
    {"tinted text", nullptr, {0.95f, 0.6f, 0.15f, 0.9f}, {}, 1, true},
};

int DirectDrawTolerance(const DirectDrawCase& c) {
    const bool untinted = c.color.r == 1 && c.color.g == 1 && c.color.b == 1 && c.color.a == 1;
    return c.sprite && untinted ? 8 : 0;
}

void BuildDirectDrawCase(FrontScene& fs, const DirectDrawCase& c) {
    Camera& cam = fs.scene.CreateObject("Camera").AddComponent<Camera>();
    cam.orthographicSize = kShotHeight / 2.f / 128;
    cam.backgroundColor = {0, 0, 0, 1};
    // Larger than the screen: its soft edges (an untinted blend, see above) stay off it.
    AddDirectDrawSprite(fs.scene, "Test/Backdrop", {0, 0}, 0, {1, 1, 1, 1}, 1.2f)
        .transform()
        .SetLocalScale({1.2f, 1.2f, 1});
    if (c.sprite) {
        AddDirectDrawSprite(fs.scene, c.sprite, c.at, 1, c.color, c.scaleX);
        AddDirectDrawSprite(fs.scene, c.sprite, {c.at.x + 0.37f, c.at.y - 0.29f}, 2, c.color,
                            -c.scaleX);  // overlapping
        return;
    }
    SceneObject& canvas = MakeCanvas(fs.scene);  // a clear colour leaves the backdrop alone
    // The canvas is 1920 x 1080 scaled to the 320 x 200 screen: odd sizes land between pixels.
    SceneObject& w =
        MakeWidget(canvas, "W", {{0, 0}, {0, 0}, {0, 0}, {203.3f, 151.7f}, {1100.6f, 613.1f}}, !c.text);
    if (!c.text) {
        w.GetComponent<Image>()->color = c.color;
        return;
    }
    auto& t = w.AddComponent<Text>();
    t.text = "Wood x120 金币";
    t.fontSize = 150;
    t.color = c.color;
}

struct DirectDrawFrame {
    std::vector<uint32_t> pixels;
    int sdlDraws = 0;
};

DirectDrawFrame DrawDirectDrawCase(const TempContent& content, const DirectDrawCase& c, bool direct) {
    FrontScene fs(kShotWidth, kShotHeight, content.Root());
    BuildDirectDrawCase(fs, c);
    std::string error;
    auto device = SdlDrawDevice::Offscreen(kShotWidth, kShotHeight, error);
    EXPECT_TRUE(device) << error;
    if (!device) return {};
    device->SetDirectDrawing(direct);
    fs.front.renderer().Render(fs.scene, *device);
    DirectDrawFrame f;
    f.sdlDraws = device->SdlDrawsLastFrame();
    for (int y = 0; y < kShotHeight; ++y)
        for (int x = 0; x < kShotWidth; ++x) f.pixels.push_back(device->PixelAt(x, y));
    return f;
}

int DirectDrawChannelDistance(uint32_t a, uint32_t b) {
    int most = 0;
    for (int shift = 0; shift < 32; shift += 8)
        most = std::max(
            most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return most;
}

}  // namespace

TEST(RenderDirectDraw, DrawsTheSamePixelsAsSdl) {
    TempContent content;
    WriteDirectDrawPictures(content);
    const DirectDrawFrame backdrop =
        DrawDirectDrawCase(content, {"backdrop alone", nullptr, {0, 0, 0, 0}, {}}, true);
    for (const DirectDrawCase& c : kDirectDrawCases) {
        SCOPED_TRACE(c.name);
        const DirectDrawFrame direct = DrawDirectDrawCase(content, c, true),
                              sdl = DrawDirectDrawCase(content, c, false);
        ASSERT_EQ(direct.pixels.size(), sdl.pixels.size());
        EXPECT_EQ(direct.sdlDraws, 0) << "everything went the direct way";
        EXPECT_GT(sdl.sdlDraws, 1) << "and the other frame through SDL";
        int off = 0, worst = 0, shown = 0;
        for (size_t i = 0; i < direct.pixels.size(); ++i) {
            const int d = DirectDrawChannelDistance(direct.pixels[i], sdl.pixels[i]);
            worst = std::max(worst, d);
            if (d > DirectDrawTolerance(c) && off++ < 3)
                ADD_FAILURE() << "pixel (" << i % kShotWidth << ", " << i / kShotWidth << "): direct "
                              << std::hex << direct.pixels[i] << ", SDL " << sdl.pixels[i];
            shown += direct.pixels[i] != backdrop.pixels[i];
        }
        EXPECT_EQ(off, 0) << "pixels further apart than " << DirectDrawTolerance(c) << " (worst " << worst
                          << ")";
        EXPECT_GT(shown, 1000) << "the case shows over the backdrop";
    }
}

// The rows blend four or eight pixels at a time and the rest one by one: every count and position
// gives what the one-pixel blends give.
TEST(RenderDirectDraw, WideRowsMatchTheOnePixelBlends) {
    std::mt19937 random(7);
    const uint32_t alphas[] = {0, 1, 127, 128, 254, 255};
    auto pixel = [&] {
        return (random() & 0xFFFFFF) | (random() % 3 ? alphas[random() % 6] : random() & 0xFF) << 24;
    };
    const pixels::Tint tints[] = {
        {255, 255, 255, 255}, {230, 128, 51, 255}, {77, 204, 255, 153}, {255, 255, 255, 1}, {0, 0, 0, 0}};
    for (int count = 0; count <= 37; ++count)
        for (int round = 0; round < 20; ++round) {
            std::vector<uint32_t> in(40), out(40);
            for (auto& p : in) p = pixel();
            for (auto& p : out) p = pixel();
            const int from = round % 3;
            auto check = [&](const char* what, auto blendRow, auto blendPixel) {
                std::vector<uint32_t> fast = out, slow = out;
                blendRow(fast.data() + from, count);
                for (int i = 0; i < count; ++i) slow[from + i] = blendPixel(in[from + i], slow[from + i]);
                EXPECT_EQ(fast, slow) << what << ", " << count << " pixels from " << from;
            };
            check(
                "plain", [&](uint32_t* o, int n) { pixels::BlendRow(in.data() + from, o, n); },
                pixels::BlendPixel);
            for (const pixels::Tint& t : tints)
                check(
                    "tinted", [&](uint32_t* o, int n) { pixels::BlendTintedRow(in.data() + from, o, n, t); },
                    [&](uint32_t a, uint32_t b) { return pixels::BlendTintedPixel(a, b, t); });
            const uint32_t color = pixel();
            check(
                "colour", [&](uint32_t* o, int n) { pixels::BlendColorRow(color, o, n); },
                [&](uint32_t, uint32_t b) { return pixels::BlendColorPixel(color, b); });
        }
}
