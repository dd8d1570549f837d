// The touch queries of InputService (fingers, the mouse standing in, controls, canvas units) and
// the pointer adapter UIPointerHandler.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "player/UIPointerHandler.h"
#include "player/services/InputService.h"
#include "ui/UiTestKit.h"

using namespace ui_test;
using engine::Vec2;

namespace {

/// A 1280 x 720 screen (canvas 1920 x 1080) with one button-like widget at pixels (100..200, 100..200).
class Touches : public ::testing::Test {
  protected:
    // The game is started first, because the service and the UI root are read from it.
    Touches() : g(1280, 720) {
        g.Start();
        input = g.game->launcher->GetService<InputService>();
        engine::SceneObject& w = g.ui->baseRoot->CreateChild("Control");
        auto& rt = w.AddComponent<engine::RectTransform>();
        // With anchors and pivot at the bottom-left corner, the widget spans 150 to 300 canvas
        // units. Divided by 1.5 units per pixel, that is the 100 to 200 pixels the tests aim at.
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.pivot = {0, 0};
        rt.anchoredPosition = {150, 150};
        rt.sizeDelta = {150, 150};
        // The image is what makes the widget catch touches; a bare rectangle would leave the point
        // free.
        w.AddComponent<engine::Image>();
        control = &w;
    }
    engine::Input& in() { return g.front->input(); }
    // Pushed input reaches the queries when a frame runs, so tests push first and then call this.
    void Frame() { g.RunFrames(1); }

    WindowGame g;
    InputService* input = nullptr;
    engine::SceneObject* control = nullptr;
    // Both points are in screen pixels: the middle of the widget, and the middle of the screen,
    // where nothing catches the touch.
    const Vec2 over{150, 150};
    const Vec2 clear{640, 360};
};

}  // namespace

TEST_F(Touches, TheHeldMouseButtonIsATouchOfItsOwn) {
    ASSERT_NE(input, nullptr);
    // The flag passed to GetTouchPosition picks the unit: false for pixels, true for canvas units.
    // The overload with a finger ID looks up that one touch.
    in().PushMouseMove(clear);
    Frame();
    EXPECT_EQ(input->GetTouchPosition(false), clear) << "no button held: the mouse stands in";
    in().PushMouseButton(engine::MouseButton::Left, true);
    Frame();
    EXPECT_TRUE(input->IsTouchDown());
    EXPECT_EQ(input->NewestFingerId(), engine::kMouseFingerId);
    EXPECT_EQ(input->GetTouchPosition(engine::kMouseFingerId, false), clear);
    EXPECT_EQ(input->GetTouchPosition(7, false), (Vec2{0, 0})) << "the button is a touch, not any finger";
    Frame();
    EXPECT_FALSE(input->IsTouchDown()) << "only in the frame it went down";
    EXPECT_EQ(input->TouchCount(), 1) << "held, it stays a touch";
    in().PushMouseButton(engine::MouseButton::Left, false);
    Frame();
    EXPECT_TRUE(input->IsTouchUp(engine::kMouseFingerId));
    // The mouse reports under its own ID and must not pass for finger 0.
    EXPECT_FALSE(input->IsTouchUp(0));

    // Move and press arrive in the same frame, so the press has to be judged at the new position,
    // over the widget.
    in().PushMouseMove(over);
    in().PushMouseButton(engine::MouseButton::Left, true);
    Frame();
    EXPECT_FALSE(input->IsTouchDown()) << "pressed over a control";
}

TEST_F(Touches, OnlyTheNewestTouchCountsAsANewTouch) {
    struct Case {
        const char* name;
        Vec2 first, second;
        bool want;
    };
    // The second touch is the newer one and alone decides the result. The offset of 50 pixels in
    // the first row keeps it well clear of the widget.
    const Case cases[] = {{"both clear", clear, clear + Vec2{50, 0}, true},
                          {"newest over a control", clear, over, false},
                          {"older over a control", over, clear, true}};
    for (const Case& c : cases) {
        // Both fingers go down within one frame, so the order of the pushes settles which is
        // newest.
        in().PushTouchDown(0, c.first);
        in().PushTouchDown(1, c.second);
        Frame();
        EXPECT_EQ(input->IsTouchDown(), c.want) << c.name;
        EXPECT_EQ(input->NewestFingerId(), 1) << c.name;
        Frame();
        EXPECT_FALSE(input->IsTouchDown()) << c.name << ": held fingers are not new";
        // Two frames follow the lifts: the first still reports them as up, the second leaves no
        // touch behind, so the next row starts clean.
        in().PushTouchUp(0, c.first);
        in().PushTouchUp(1, c.second);
        Frame();
        Frame();
    }
}

// Four endings in one frame: finger 0 is lifted, finger 1 cancelled, finger 2 stays down and the
// mouse button is released. Finger 2 remains held to the end, which the last check relies on.
TEST_F(Touches, LiftedFingersAreUpCancelledOnesAndStrangersAreNot) {
    in().PushTouchDown(0, clear);
    in().PushTouchDown(1, clear);
    in().PushTouchDown(2, clear);
    in().PushMouseButton(engine::MouseButton::Left, true);
    Frame();
    in().PushTouchUp(0, clear);
    in().PushTouchCancel(1);
    in().PushMouseButton(engine::MouseButton::Left, false);
    Frame();
    EXPECT_TRUE(input->IsTouchUp(0));
    EXPECT_FALSE(input->IsTouchUp(1)) << "a cancelled touch is not a lift";
    EXPECT_FALSE(input->IsTouchUp(2)) << "still held";
    EXPECT_FALSE(input->IsTouchUp(5)) << "no such finger";
    Frame();
    EXPECT_FALSE(input->IsTouchUp(0)) << "only in the frame it was lifted";
    // A full click while finger 2 is still down must not be reported as finger 0 being lifted
    // again.
    in().PushMouseButton(engine::MouseButton::Left, true);
    Frame();
    in().PushMouseButton(engine::MouseButton::Left, false);
    Frame();
    EXPECT_FALSE(input->IsTouchUp(0)) << "with a finger on the screen the mouse does not count";
}

TEST_F(Touches, PositionsInPixelsOrCanvasUnits) {
    // IDs 0 and 4 leave a gap, so a lookup by position in the list instead of by ID would give
    // wrong answers. In canvas units (400, 200) becomes (600, 300).
    in().PushTouchDown(0, {100, 50});
    in().PushTouchDown(4, {400, 200});
    Frame();
    EXPECT_EQ(input->GetTouchPosition(false), (Vec2{400, 200})) << "the newest touch";
    EXPECT_EQ(input->GetTouchPosition(true), (Vec2{600, 300})) << "1.5 canvas units per pixel";
    EXPECT_EQ(input->GetTouchPosition(0, true), (Vec2{150, 75}));
    EXPECT_EQ(input->GetTouchPosition(9, true), (Vec2{0, 0})) << "fingers down, none with that ID";
    EXPECT_EQ(input->TouchCount(), 2);
}

TEST_F(Touches, ThePointerAdapterTurnsDownAndUpIntoCallbacks) {
    std::vector<std::string> calls;
    auto& handler = control->AddComponent<UIPointerHandler>();
    handler.downCallBack = [&] { calls.push_back("down"); };
    handler.upCallBack = [&] { calls.push_back("up"); };
    in().PushTouchDown(0, over);
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"down"}));
    // Holding must not repeat the down callback: the list has to gain a single "up" after this.
    g.RunFrames(30);             // held half a second
    in().PushTouchUp(0, clear);  // lifted elsewhere: still an up
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "up"}));

    // With the down callback empty, a press adds nothing, while the release that follows still
    // reports "up".
    handler.downCallBack = nullptr;  // callbacks that are not set are skipped
    in().PushTouchDown(0, over);
    Frame();
    in().PushTouchUp(0, over);
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "up", "up"}));
}
