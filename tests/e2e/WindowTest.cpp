// A small scene drawn in a real window under a virtual display (xvfb-run) and screenshotted.
// The test starts this same test program again under `xvfb-run -a` to run the disabled child test,
// which opens the window, runs some frames and writes the screenshot; the parent checks the PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/core/Dispatcher.h"
#include "engine/core/Scene.h"
#include "engine/platform/App.h"
#include "engine/platform/FrontEnd.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TileMap.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Renders a small scene in a second process and judges the result by its pixels. The parent test
// writes SVG pictures to a temporary folder, hands that folder and a screenshot path to the child
// through two environment variables, then reads the PNG back and compares colours that the scene
// builder and the pictures fixed. Those colours, and the places sampled, must therefore change
// together on both sides. The last test takes the display variables away and expects opening to
// fail with a helpful message. The PATH search lets the parent skip where the virtual display tool
// is absent.
bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string p = path;
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find(':', start);
        if (end == std::string::npos) end = p.size();
        fs::path candidate = fs::path(p.substr(start, end - start)) / program;
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec) && access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// A few pictures in the game's style: grass and sand tiles, a tree, a stone.
void WritePictures(const fs::path& root) {
    // The path below sprites/, without its extension, is the name BuildScene uses: this one
    // becomes "Tiles/Grass". The large #7CC46A rectangle is the grass colour the parent test
    // counts.
    Write(
        root / "sprites/Tiles/Grass.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128"><rect width="128" height="128" fill="#7CC46A"/>)"
        R"(<circle cx="40" cy="50" r="6" fill="#5FAE55"/><circle cx="90" cy="96" r="5" fill="#5FAE55"/></svg>)");
    Write(
        root / "sprites/Tiles/Sand.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128"><rect width="128" height="128" fill="#F2DDA4"/></svg>)");
    Write(
        root / "sprites/World/Tree.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="179" height="256"><ellipse cx="90" cy="244" rx="60" ry="10" fill="#000" fill-opacity="0.2"/>)"
        R"(<rect x="76" y="150" width="28" height="96" rx="8" fill="#8A5630" stroke="#3B2A22" stroke-width="3"/>)"
        R"(<circle cx="90" cy="96" r="78" fill="#4FA34A" stroke="#3B2A22" stroke-width="3"/></svg>)");
    Write(
        root / "sprites/World/Stone.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="115" height="90"><ellipse cx="58" cy="60" rx="54" ry="28" fill="#9197A3" stroke="#3B2A22" stroke-width="3"/></svg>)");
}

// Sets up both what the camera sees and a canvas laid over it. The parent test samples the panel,
// the button and the grass, so moving or recolouring any of these means adjusting its checks.
void BuildScene(Scene& scene) {
    SceneObject& camObject = scene.CreateObject("Main Camera");
    camObject.SetTag("MainCamera");
    Camera& cam = camObject.AddComponent<Camera>();
    cam.orthographicSize = 4;

    TileMap& ground = scene.CreateObject("Ground").AddComponent<TileMap>();
    // Keeps the ground behind the trees and stones, while the price text gets 10 to stay in front
    // of them.
    ground.sortingOrder = -10;
    // Twelve columns by six rows make 72 tiles. The bottom row and the left column are sand, 12 +
    // 6 - 1 = 17 of them, which leaves 55 of grass.
    for (int x = -6; x < 6; ++x)
        for (int y = -3; y < 3; ++y)
            ground.SetTile(x, y, (y == -3 || x == -6) ? "Tiles/Sand" : "Tiles/Grass");
    for (int i = 0; i < 5; ++i) {
        SceneObject& t = scene.CreateObject("Tree");
        // Odd indices are stones set 0.8 higher than the trees: 0 is a tree at (-3.5, 0), 1 a
        // stone at (-1.9, 0.8), 4 a tree at (2.9, 0).
        t.transform().SetPosition({-3.5f + i * 1.6f, (i % 2) * 0.8f, 0});
        auto& s = t.AddComponent<SpriteRenderer>();
        s.sprite = i % 2 ? "World/Stone" : "World/Tree";
        // The position marks the middle of the picture's bottom edge, so a tree stands on its spot
        // instead of being centred on it.
        s.pivot = {0.5f, 0};
    }
    SceneObject& price = scene.CreateObject("Price");
    price.transform().SetPosition({0, -2, 0});
    auto& pt = price.AddComponent<WorldText>();
    pt.text = "x <color=#F2A541>120</color> 金币";
    pt.fontSize = 0.5f;
    pt.sortingOrder = 10;

    SceneObject& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    canvasObject.AddComponent<CanvasScaler>();
    SceneObject& panel = canvasObject.CreateChild("Panel");
    auto& pr = panel.AddComponent<RectTransform>();
    // Anchors and pivot share the top-left corner, so the offset of 40 right and 40 down is
    // measured from that corner whatever the window's size. The button does the same at the bottom
    // right.
    pr.anchorMin = pr.anchorMax = {0, 1};
    pr.pivot = {0, 1};
    pr.anchoredPosition = {40, -40};
    pr.sizeDelta = {640, 220};
    // These fractions are the cream the parent expects: 0.965 * 255 rounds to 246 (F6) and 0.898 *
    // 255 to 229 (E5), giving FFF6E5. The button's red works out to E0674F in the same way.
    panel.AddComponent<Image>().color = {1, 0.965f, 0.898f, 1};
    SceneObject& label = panel.CreateChild("Label");
    auto& lr = label.AddComponent<RectTransform>();
    lr.anchorMin = {0, 0};
    lr.anchorMax = {1, 1};
    lr.sizeDelta = {-40, -40};
    auto& text = label.AddComponent<Text>();
    text.text = "背包满了！去商店卖掉吧\nYour backpack is <color=#FA0C11>full</color>!";
    text.fontSize = 44;
    text.color = {0.353f, 0.243f, 0.169f, 1};
    SceneObject& button = canvasObject.CreateChild("sellButton");
    auto& br = button.AddComponent<RectTransform>();
    br.anchorMin = br.anchorMax = {1, 0};
    br.pivot = {1, 0};
    br.anchoredPosition = {-40, 40};
    br.sizeDelta = {240, 160};
    button.AddComponent<Image>().color = {0.878f, 0.404f, 0.310f, 1};
    button.AddComponent<Button>();
}

}  // namespace

// The child: runs only when started by the test below, inside the virtual display.
TEST(WindowScene, DISABLED_DrawInWindowAndScreenshot) {
    // Both variables come from the parent's command line. Started by hand without them, the child
    // fails here before it opens a window.
    const char* shot = std::getenv("TW_WINDOW_SHOT");
    const char* content = std::getenv("TW_WINDOW_CONTENT");
    ASSERT_TRUE(shot && content);
    Scene scene;
    Dispatcher dispatcher(1);
    FrontEnd front(scene, FrontEndOptions{content});
    BuildScene(scene);
    SdlPlatform platform(front, WindowOptions{800, 450});
    std::string error;
    ASSERT_TRUE(platform.Open(error)) << error;
    EXPECT_EQ(front.screen().width, 800);
    App app(scene, dispatcher, platform);
    app.Run(10);
    // Taken after the frames have run and while the platform is still open. A failure makes this
    // process exit with a non-zero status, which is how the parent learns of it.
    ASSERT_TRUE(platform.SaveScreenshot(shot, error)) << error;
}

TEST(WindowScene, WindowDrawsTheSceneUnderAVirtualDisplay) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
    // The process id in the name keeps test programs running at the same time out of each other's
    // folder.
    const fs::path dir = fs::temp_directory_path() / ("tw_window_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    WritePictures(dir / "content");
    const fs::path shot = dir / "window.png";
    // /proc/<pid>/exe names this very program however it was started. The parent's own id is
    // written out because /proc/self would mean whichever process looks it up, and the parent
    // stays alive, waiting in system(). The child needs the flag for disabled tests as well as the
    // filter, and -a picks a free display number.
    const std::string cmd =
        "TW_WINDOW_SHOT='" + shot.string() + "' TW_WINDOW_CONTENT='" + (dir / "content").string() +
        "' xvfb-run -a -s '-screen 0 1024x768x24' /proc/" + std::to_string(::getpid()) +
        "/exe --gtest_also_run_disabled_tests --gtest_filter=WindowScene.DISABLED_DrawInWindowAndScreenshot"
        " > '" +
        (dir / "child.log").string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream logFile(dir / "child.log");
    std::string childLog((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    ASSERT_EQ(status, 0) << childLog;

    int w = 0, h = 0;
    std::vector<uint32_t> rgba;
    ASSERT_TRUE(ReadPixels(shot.string(), w, h, rgba)) << "no screenshot at " << shot;
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 450);
    std::set<uint32_t> colours(rgba.begin(), rgba.end());
    EXPECT_GT(colours.size(), 20u) << "a blank or one-colour screenshot";
    // The panel's cream in the top-left, the red button in the bottom-right, grass in between.
    auto at = [&](int x, int y) { return rgba[static_cast<size_t>(y) * w + x] >> 8; };
    // Both corner samples rely on the canvas being scaled down to the window: at one pixel a unit
    // the panel would begin 40 pixels in and (25, 25) would miss it.
    EXPECT_EQ(at(25, 25), 0xFFF6E5u);
    EXPECT_EQ(at(w - 30, h - 30), 0xE0674Fu);
    int grass = 0;
    // A block of 20 by 20 is 400 pixels. Asking for more than 300 leaves room for the darker dots
    // drawn on the grass tile.
    for (int y = h / 2 + 40; y < h / 2 + 60; ++y)
        for (int x = w / 2 + 100; x < w / 2 + 120; ++x) grass += at(x, y) == 0x7CC46Au;
    EXPECT_GT(grass, 300) << "the tile map under the trees";
    // After a failure the folder stays, with the child's log and the screenshot to look at.
    if (!HasFailure()) fs::remove_all(dir);
}

TEST(WindowScene, NoDisplayIsAClearErrorThatPointsToHeadless) {
    // Without any display variable SDL would fall back to a driver that shows nothing.
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        // Only variables that were set are remembered, so one that was absent stays absent after
        // the restore.
        if (const char* v = std::getenv(var)) saved.emplace_back(var, v);
        unsetenv(var);
    }
    {
        // The checks in this block are EXPECTs on purpose of the restore below: an ASSERT would
        // return early and leave later tests without a display.
        Scene scene;
        FrontEnd front(scene, FrontEndOptions{});
        SdlPlatform platform(front, WindowOptions{});
        std::string error;
        EXPECT_FALSE(platform.Open(error));
        EXPECT_NE(error.find("no display"), std::string::npos) << error;
        EXPECT_NE(error.find("--headless"), std::string::npos) << error;
        EXPECT_FALSE(platform.SaveScreenshot("/tmp/never.png", error));
    }
    for (auto& [k, v] : saved) setenv(k.c_str(), v.c_str(), 1);
}
