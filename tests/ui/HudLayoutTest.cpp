// The HUD at every window shape a player may use (16:9, 16:10, 4:3, 21:9 and 9:16 portrait): each
// button and bar lies inside the screen and none overlaps another (buttons that take each other's
// place, like the context button and the catch button, count as one), the mini-map included.
#include <gtest/gtest.h>

#include "ControlMenuTestKit.h"
#include "engine/render/Camera.h"
#include "player/MiniMapCamera.h"

using namespace hud_test;

namespace {

// A window size in pixels. The name becomes the suffix of the test's name, so it must be unique
// and hold only letters, digits or underscores.
struct Shape {
    const char* name;
    int w, h;
};

struct Box {
    std::string name;
    engine::UiRect r;
};

// The comparisons are strict, so boxes that only share an edge do not overlap: with one from x 0
// to 100 and the next starting at 100, 100 < 100 is false.
bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class HudLayout : public ::testing::TestWithParam<Shape> {};

}  // namespace

TEST_P(HudLayout, EveryButtonAndBarFitsTheScreenAndNoneOverlaps) {
    const Shape& s = GetParam();
    HudGame h(s.w, s.h);
    h.Start();
    ASSERT_NE(h.hud, nullptr);
    ASSERT_NE(h.bar, nullptr);
    // Show everything that can show at once.
    for (const char* name :
         {"controlRoot/taskGroup", "controlRoot/nextGoalButton", "controlRoot/collectFruiterButton",
          "controlRoot/attackButton", "controlRoot/npcInteractiveButton", "controlRoot/tipsInteractiveButton",
          "controlRoot/interactiveButton"})
        if (engine::SceneObject* o = h.Widget(name)) o->SetActive(true);
    // The mini-map is drawn by a camera and is not a widget, so its place is read from the
    // camera's viewport once the frames below have run.
    engine::SceneObject& mapObject = h.g.game->scene.CreateObject("MiniMapCamera");
    auto& map = mapObject.AddComponent<engine::Camera>();
    mapObject.AddComponent<MiniMapCamera>();
    h.g.RunFrames(2);

    std::vector<Box> boxes;
    // An ASSERT in this lambda leaves only the lambda, so a missing widget is reported by name and
    // the remaining ones are still measured.
    auto add = [&](const std::string& name, const engine::SceneObject* o) {
        engine::UiRect r;
        ASSERT_TRUE(o && engine::ScreenRectOf(*o, r)) << name;
        boxes.push_back({name, r});
    };
    for (const char* name : {"taskGroup", "nextGoalButton", "itemBar", "openPackerButton", "settingButton",
                             "collectMapResourceButton", "collectFruiterButton", "attackButton",
                             "npcInteractiveButton", "tipsInteractiveButton", "interactiveButton"})
        add(name, h.Widget(std::string("controlRoot/") + name));
    add("joystick", &h.hud->joystickRoot->joystick->Owner());
    add("ResourceBar", h.bar->Owner().Find("ResourceBar"));
    const float W = static_cast<float>(s.w), H = static_cast<float>(s.h);
    // The viewport holds fractions of the window, in the order x, y, width, height. Scaling gives
    // pixels like the other boxes: 0.25 of a 1280 wide window is 320.
    boxes.push_back(
        {"mini-map", {map.viewport[0] * W, map.viewport[1] * H, map.viewport[2] * W, map.viewport[3] * H}});

    // Half a pixel of slack absorbs rounding, so at 1280 wide a right edge at 1280.5 still passes.
    for (const Box& b : boxes) {
        EXPECT_GE(b.r.x, -0.5f) << b.name;
        EXPECT_GE(b.r.y, -0.5f) << b.name;
        EXPECT_LE(b.r.x + b.r.width, W + 0.5f) << b.name;
        EXPECT_LE(b.r.y + b.r.height, H + 0.5f) << b.name;
    }
    // Starting j after i compares each pair once and no box with itself; the 14 boxes give 91
    // pairs.
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(Overlap(boxes[i].r, boxes[j].r)) << boxes[i].name << " and " << boxes[j].name;
}

INSTANTIATE_TEST_SUITE_P(Shapes, HudLayout,
                         ::testing::Values(Shape{"Wide16x9", 1280, 720}, Shape{"Wide16x10", 1680, 1050},
                                           Shape{"Square4x3", 1024, 768}, Shape{"Ultra21x9", 2520, 1080},
                                           Shape{"Portrait9x16", 720, 1280}, Shape{"Phone16x9", 1920, 1080}),
                         [](const auto& info) { return std::string(info.param.name); });
