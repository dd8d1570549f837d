// The real game in a window under a virtual display, played with a real mouse and keyboard
// (xdotool sends X events, so they come through SDL as a player's would): a mouse drag on the
// joystick walks the player, and the backpack key opens the backpack window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/GameFixture.h"
#include "support/GameRun.h"

namespace {

bool Available(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// The window is 960 x 540; the joystick's centre lies at (120, 424) from its top-left corner.
constexpr const char* kSession = R"(#!/bin/sh
"$1" --window 960x540 --frames 1200 --save-dir "$2" --dump-saves > "$2/out.txt" 2> "$2/err.txt" &
GAME=$!
# A loaded machine can take longer than the loading screen's three seconds: steer once the HUD is up.
for i in $(seq 1 180); do grep -q "window open: UI_ControlMenu" "$2/err.txt" 2>/dev/null && break; sleep 0.5; done
sleep 1.5
W=$(xdotool search --sync --pid "$GAME" | head -1)
xdotool getwindowname "$W" > "$2/title.txt"
xdotool mousemove --window "$W" 120 424 mousedown 1
sleep 0.3
xdotool mousemove --window "$W" 220 424
sleep 2
xdotool mouseup 1
sleep 0.5
xdotool windowfocus --sync "$W" 2>/dev/null
xdotool key b
wait $GAME
)";

}  // namespace

TEST(DesktopInput, AMouseDragOnTheJoystickWalksThePlayerAndTheBackpackKeyOpensItsWindow) {
    if (!Available("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
    if (!Available("xdotool")) GTEST_SKIP() << "xdotool is not installed (package xdotool)";
    TempDir save;
    save.Write("session.sh", kSession);
    const std::string cmd = "xvfb-run -a -s '-screen 0 1280x720x24' sh " + save.Path() + "/session.sh " +
                            std::string(TARNWICK_BINARY) + " " + save.Path();
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string err = ReadTextFile(save.Path() + "/err.txt");
    const engine::Json user = LastJsonLine(ReadTextFile(save.Path() + "/out.txt"))["UserDatas"];
    ASSERT_TRUE(user.is_object()) << err;
    // A new game starts at (30.5, 23.3); two seconds of a drag to the right walk several units.
    EXPECT_GT(user["playerPositionX"].get<float>(), 30.5f + 3) << "the held mouse button kept steering";
    EXPECT_NE(err.find("window open: UI_Packer"), std::string::npos) << err;
    EXPECT_EQ(ReadTextFile(save.Path() + "/title.txt"), "塔恩维克群岛\n")
        << "the title in the game's language";
}
