// The real game in a window under a virtual display: the loading screen first, then the game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/render/Bitmap.h"
#include "support/GameFixture.h"
#include "support/GameRun.h"

namespace fs = std::filesystem;

namespace {

/// Runs the game in a window for `frames` frames and returns the screenshot's pixels.
bool ShootWindow(const std::string& saveDir, int frames, const std::string& shot, std::string& log, int& w,
                 int& h, std::vector<uint32_t>& rgba) {
    std::string logFile = saveDir + "/window-" + std::to_string(frames) + ".log";
    std::string cmd = "xvfb-run -a -s '-screen 0 1280x720x24' " + std::string(TARNWICK_BINARY) +
                      " --window 960x540 --frames " + std::to_string(frames) + " --save-dir " + saveDir +
                      " --screenshot " + shot + " > " + logFile + " 2>&1";
    int status = std::system(cmd.c_str());
    std::ifstream in(logFile);
    log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return status == 0 && engine::ReadPixels(shot, w, h, rgba);
}

}  // namespace

TEST(GameWindow, ShowsTheLoadingScreenThenTheGame) {
    if (!XvfbRunAvailable()) GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
    TempDir save;
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    std::vector<uint32_t> loading, game;
    std::string log;
    // A window's frames take real time: 20 frames stay inside the 3-second minimum loading time,
    // 400 frames are well past it.
    ASSERT_TRUE(ShootWindow(save.Path(), 20, save.Path() + "/loading.png", log, w1, h1, loading)) << log;
    ASSERT_TRUE(ShootWindow(save.Path(), 400, save.Path() + "/game.png", log, w2, h2, game)) << log;
    EXPECT_EQ(w1, 960);
    EXPECT_EQ(h1, 540);
    ASSERT_EQ(loading.size(), game.size());
    EXPECT_GT(std::set<uint32_t>(loading.begin(), loading.end()).size(), 50u)
        << "the loading screen is blank";
    EXPECT_GT(std::set<uint32_t>(game.begin(), game.end()).size(), 50u) << "the game screen is blank";
    size_t differing = 0;
    for (size_t i = 0; i < loading.size(); ++i) differing += loading[i] != game[i];
    EXPECT_GT(differing, loading.size() / 4) << "the loading screen did not give way to the game";
}
