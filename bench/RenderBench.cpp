// Drawing one frame with the off-screen software renderer: 2,000 sprites, a 200 x 200-cell tile
// map in view and 30 text labels; and proof that a steady second frame rasterises nothing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/platform/FrontEnd.h"
#include "engine/render/Camera.h"
#include "engine/render/SdlDrawDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TileMap.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// The static local runs its lambda on the first call only, so the SVG files are written once per
// process and every later BenchWorld reads the same folder. The process id in the folder name
// keeps two runs at the same time from writing over each other.
const fs::path& ContentDir() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("tw_render_bench_" + std::to_string(::getpid()));
        // A slash in the key becomes a subfolder: "Tiles/Grass" is written to
        // sprites/Tiles/Grass.svg. The parent folder has to be made first, because an ofstream
        // does not create folders. The stream is a temporary, so each file is flushed and closed
        // by the end of its statement.
        auto write = [&](const std::string& key, int w, int h, const std::string& body) {
            fs::path p = d / "sprites" / (key + ".svg");
            fs::create_directories(p.parent_path());
            std::ofstream(p) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\""
                             << h << "\">" << body << "</svg>";
        };
        write(
            "Tiles/Grass", 128, 128,
            R"(<rect width="128" height="128" fill="#7CC46A"/><circle cx="40" cy="50" r="6" fill="#5FAE55"/>)");
        write("Tiles/Sand", 128, 128, R"(<rect width="128" height="128" fill="#F2DDA4"/>)");
        write(
            "Tiles/Water", 128, 128,
            R"(<rect width="128" height="128" fill="#4FB6E3"/><path d="M10 60 q20 -10 40 0" stroke="#DFF4FB" fill="none"/>)");
        write(
            "World/Tree", 179, 256,
            R"(<ellipse cx="90" cy="244" rx="60" ry="10" fill="#000" fill-opacity="0.2"/><rect x="76" y="150" width="28" height="96" fill="#8A5630"/><circle cx="90" cy="96" r="78" fill="#4FA34A" stroke="#3B2A22" stroke-width="3"/>)");
        write(
            "World/Stone", 115, 90,
            R"(<ellipse cx="58" cy="60" rx="54" ry="28" fill="#9197A3" stroke="#3B2A22" stroke-width="3"/>)");
        write("World/Drop", 64, 64,
              R"(<circle cx="32" cy="32" r="28" fill="#F2A541" stroke="#3B2A22" stroke-width="3"/>)");
        write(
            "World/Hen", 102, 115,
            R"(<ellipse cx="51" cy="70" rx="44" ry="40" fill="#FFFFFF" stroke="#3B2A22" stroke-width="3"/>)");
        write(
            "UI/Panel", 96, 96,
            R"(<rect x="2" y="2" width="92" height="92" rx="24" fill="#FFF6E5" stroke="#C9A27A" stroke-width="4"/>)");
        return d;
    }();
    return dir;
}

// A busy late-game view: a 200 x 200 tile map, 2,000 world sprites spread over the islands around
// the camera (`spread` cells across), and a HUD with 30 labels.
struct BenchWorld {
    // Builds the whole scene once, so the benchmarks time drawing rather than set-up. `spread` is
    // the width of the area the sprites are scattered over; its height is 0.6 of that.
    explicit BenchWorld(float spread, float viewSize = 5)
        : front(scene, FrontEndOptions{ContentDir().string(), kDefaultFontPath, 1280, 720}) {
        std::string error;
        device = SdlDrawDevice::Offscreen(1280, 720, error);
        Camera& cam = scene.CreateObject("Main Camera").AddComponent<Camera>();
        camera = &cam;
        cam.orthographicSize = viewSize;
        // The same point, (100, 100), is the centre of the sprite scatter below, so changing one
        // without the other moves the sprites out of the middle of the view.
        cam.transform().SetPosition({100, 100, -10});
        TileMap& ground = scene.CreateObject("Ground").AddComponent<TileMap>();
        ground.sortingOrder = -10;
        // Water fills whole 20 x 20 blocks whose block coordinates add up to a multiple of 5;
        // elsewhere each diagonal where x + y divides by 13 is sand. Cell (0, 0) is water, cell
        // (20, 6) is in block (1, 0) and sums to 26, so it is sand, and cell (20, 7) is grass.
        for (int x = 0; x < 200; ++x)
            for (int y = 0; y < 200; ++y)
                ground.SetTile(x, y,
                               ((x / 20 + y / 20) % 5 == 0)
                                   ? "Tiles/Water"
                                   : ((x + y) % 13 == 0 ? "Tiles/Sand" : "Tiles/Grass"));
        const char* kinds[] = {"World/Tree", "World/Stone", "World/Drop", "World/Hen"};
        // A fixed seed gives every world the same layout, which keeps timings comparable between
        // runs and between benchmarks.
        uint32_t r = 12345;
        // A linear congruential generator that relies on uint32_t wrapping. Dropping the low 8
        // bits leaves 24, which a float holds exactly, so dividing by 2^24 gives a value from 0 up
        // to but not including 1.
        auto next = [&r] {
            r = r * 1664525u + 1013904223u;
            return (r >> 8) / 16777216.f;
        };
        for (int i = 0; i < 2000; ++i) {
            SceneObject& o = scene.CreateObject("Thing");
            // The braces fix the order of evaluation, so the first draw is x and the second is y.
            // A spread of 60 gives x from 70 to 130 and y from 82 to 118; a spread of 15 gives
            // 92.5 to 107.5 and 95.5 to 104.5.
            o.transform().SetPosition(
                {100 + (next() - 0.5f) * spread, 100 + (next() - 0.5f) * spread * 0.6f, 0});
            // Mirrors every seventh sprite. Since 7 and 4 share no factor, the mirrored ones fall
            // on all four kinds: 0 is a tree, 7 a hen, 14 a drop and 21 a stone.
            if (i % 7 == 0) o.transform().SetLocalScale({-1, 1, 1});
            auto& s = o.AddComponent<SpriteRenderer>();
            s.sprite = kinds[i % 4];
            s.pivot = {0.5f, 0};
        }
        SceneObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<CanvasScaler>();
        for (int i = 0; i < 30; ++i) {
            SceneObject& label = canvas.CreateChild("Label");
            auto& rt = label.AddComponent<RectTransform>();
            rt.anchorMin = rt.anchorMax = {0, 1};
            rt.pivot = {0, 1};
            // Lays the labels out in 3 columns and 10 rows, with integer division picking the row.
            // Label 4 is in column 1, row 1, at (640, -124); label 29 is at (1260, -956).
            rt.anchoredPosition = {20.f + (i % 3) * 620, -20.f - (i / 3) * 104};
            rt.sizeDelta = {600, 96};
            auto& panel = label.AddComponent<Image>();
            panel.sprite = "UI/Panel";
            panel.type = Image::Type::Sliced;
            // The panel's rounded corners end 26 units in from the picture's edge, so a border of
            // 30 holds them whole and leaves a plain 36-unit middle to stretch.
            panel.border[0] = panel.border[1] = panel.border[2] = panel.border[3] = 30;
            SceneObject& textObject = label.CreateChild("Text");
            auto& tr = textObject.AddComponent<RectTransform>();
            tr.anchorMin = {0, 0};
            tr.anchorMax = {1, 1};
            tr.sizeDelta = {-32, -16};
            auto& text = textObject.AddComponent<Text>();
            // Every label holds a different string, so no two can share one rendered text: label 3
            // shows 1203 and label 4 shows "Wood x28". Odd labels also exercise Chinese glyphs and
            // colour markup.
            text.text = i % 2 ? "金币 <color=#F2A541>" + std::to_string(1200 + i) + "</color>"
                              : "Wood x" + std::to_string(i * 7);
            text.fontSize = 40;
            text.alignment = TextAlign::MiddleLeft;
        }
    }
    void Render() { front.renderer().Render(scene, *device); }

    // `scene` must stay declared before `front`, whose constructor takes it. Destruction runs in
    // reverse, so the device and the front end go before the scene.
    Scene scene;
    FrontEnd front;
    std::unique_ptr<SdlDrawDevice> device;
    // Points at the component created in the constructor and owned by the scene; the zoom
    // benchmark changes its size through it.
    Camera* camera = nullptr;
};

// Times steady frames only: the warm-up frame and the reading of the starting counts both happen
// before the timed loop.
void RunFrames(benchmark::State& state, BenchWorld& w) {
    w.Render();  // the first frame rasterises every picture and text run
    const int64_t before = w.front.pictures().Rasterisations() + w.front.texts().Renders();
    for (auto _ : state) w.Render();
    // A total over all timed frames, not an average, so even one late rasterisation shows up as a
    // non-zero value.
    state.counters["rasterisations"] =
        static_cast<double>(w.front.pictures().Rasterisations() + w.front.texts().Renders() - before);
    // These figures describe the last frame drawn; the view does not change during the loop.
    state.counters["world_items"] = w.front.renderer().LastStats().worldItems;
    state.counters["widgets"] = w.front.renderer().LastStats().widgets;
    state.counters["sdl_draws"] = w.device->SdlDrawsLastFrame();  // the rest went the direct way
}

// 2,000 sprites over about 60 x 36 cells (three islands' worth) around a normal view.
void BM_RenderFrameBusyWorld(benchmark::State& state) {
    // Building the world comes before the timed loop, so its cost is not in the result.
    BenchWorld w(60);
    RunFrames(state, w);
}
BENCHMARK(BM_RenderFrameBusyWorld)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The worst case: all 2,000 sprites inside the view.
void BM_RenderFrameAllSpritesInView(benchmark::State& state) {
    BenchWorld w(15);
    RunFrames(state, w);
}
BENCHMARK(BM_RenderFrameAllSpritesInView)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A steady second frame: counts what is rasterised after the first frame (must stay 0).
void BM_SecondFrameRasterisesNothing(benchmark::State& state) {
    int64_t total = 0;
    for (auto _ : state) {
        // The clock is stopped while a new world is built and its first frame fills the caches.
        // The world has to be new in each iteration, or only the first would have a true second
        // frame.
        state.PauseTiming();
        BenchWorld w(60);
        w.Render();
        const int64_t afterFirst = w.front.pictures().Rasterisations() + w.front.texts().Renders();
        state.ResumeTiming();
        w.Render();
        total += w.front.pictures().Rasterisations() + w.front.texts().Renders() - afterFirst;
    }
    state.counters["rasterised_in_second_frame"] = static_cast<double>(total);
}
BENCHMARK(BM_SecondFrameRasterisesNothing)->Unit(benchmark::kMillisecond)->Iterations(3);

// A slow zoom (the fruit-tree window zooms to 80 %): rasterisations happen only when the drawn
// size crosses a step of the size ladder, not every frame.
void BM_ZoomRasterisesOnlyAtSteps(benchmark::State& state) {
    BenchWorld w(60);
    w.Render();
    const int64_t before = w.front.pictures().Rasterisations();
    int64_t frames = 0;
    for (auto _ : state) {
        // 5 -> 4 over 60 frames, and back.
        const float t = (frames % 120) / 60.f;
        // A triangle wave that meets at 4 when t is 1: frame 0 gives 5, frame 30 gives 4.5, frame
        // 60 gives 4 and frame 90 gives 4.5 again.
        w.camera->orthographicSize = t < 1 ? 5 - t : 3 + t;
        w.Render();
        ++frames;
    }
    state.counters["rasterisations_per_frame"] =
        static_cast<double>(w.front.pictures().Rasterisations() - before) / static_cast<double>(frames);
}
// 240 iterations are two full zooms of 120 frames, so the average also covers sizes that were
// already drawn in the first one.
BENCHMARK(BM_ZoomRasterisesOnlyAtSteps)->Unit(benchmark::kMillisecond)->Iterations(240);

}  // namespace
