// The joystick: grabbing only inside the control area, the fixed centre, the rim clamp with a
// unit direction, one finger at a time, switching off, mouse input, and keyboard steering.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "player/JoystickRoot.h"
#include "ui/UiTestKit.h"

using namespace ui_test;
using engine::Vec2;

namespace {

// Turns an event into text so that a sequence can be compared in one go. Values are rounded to two
// decimals, so 0.7071 reads 0.71. Adding 0.0 turns a negative zero into a plain one: -0.004 would
// otherwise print as -0.00 and fail to match 0.00.
std::string Fmt(const char* kind, Vec2 v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s %.2f,%.2f", kind, std::round(v.x * 100) / 100 + 0.0,
                  std::round(v.y * 100) / 100 + 0.0);
    return buf;
}

// Adds and places a rectangle in one call. Anchors that span the parent together with a zero size
// fill it. The pivot keeps its default, and callers that need another set it afterwards.
engine::RectTransform& Rect(engine::SceneObject& o, Vec2 aMin, Vec2 aMax, Vec2 pos, Vec2 size) {
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.anchorMin = aMin;
    rt.anchorMax = aMax;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return rt;
}

/// A HUD-like layout on a 1280 x 720 screen (canvas 1920 x 1080, 1.5 canvas units per pixel):
/// the left half is the control area, the base (300 wide) sits at (300, 300) from the
/// bottom-left, a button lies inside the area at (700, 900).
class Joystick : public ::testing::Test {
  protected:
    Joystick() : g(1280, 720) {}

    // Kept out of the constructor because tests choose the two flags, and because a fatal
    // assertion needs a function that returns void.
    void Make(bool fixed = true, bool hide = false) {
        g.Start();
        ASSERT_TRUE(g.loaded);
        engine::SceneObject& hud = g.ui->baseRoot->CreateChild("Hud");
        Rect(hud, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        engine::SceneObject& area = hud.CreateChild("ControlArea");
        // Half of the 1920 wide canvas, so the area runs from x = 0 to 960 over the full height.
        auto& areaRect = Rect(area, {0, 0}, {0.5f, 1}, {0, 0}, {0, 0});
        areaRect.pivot = {0, 0};
        engine::SceneObject& base = hud.CreateChild("Joystick");
        auto& baseRect = Rect(base, {0, 0}, {0, 0}, {300, 300}, {300, 300});
        // Base and knob must not catch touches. A press on them would otherwise count as being
        // over a control and the joystick would refuse the grab.
        base.AddComponent<engine::Image>().raycastTarget = false;
        // A child of the base anchored at its middle, so an anchored position of (0, 0) means the
        // knob is centred.
        engine::SceneObject& rod = base.CreateChild("Rod");
        auto& rodRect = Rect(rod, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {132, 132});
        rod.AddComponent<engine::Image>().raycastTarget = false;
        engine::SceneObject& button = hud.CreateChild("Button");
        Rect(button, {0, 0}, {0, 0}, {700, 900}, {100, 100});
        // This image keeps catching touches, which makes the button a spot inside the area where a
        // grab is refused.
        button.AddComponent<engine::Image>();

        joy = &hud.AddComponent<JoystickRoot>();
        joy->controlRect.Reset(&areaRect);
        joy->joystick.Reset(&baseRect);
        joy->joystickRod.Reset(&rodRect);
        joy->isFixed = fixed;
        joy->isHide = hide;
        joy->SetDownEvent([this](Vec2 p) { events.push_back(Fmt("down", p)); });
        // The raw length is stored next to the text, because two decimals are too coarse to prove
        // that a direction has length 1.
        joy->SetMoveEvent([this](Vec2 d) {
            events.push_back(Fmt("move", d));
            lastLength = d.Length();
        });
        joy->SetUpEvent([this] { events.push_back("up"); });
        // Init comes last: it takes its measurements from the rectangles and parks the base
        // according to the flags set above.
        joy->Init();
    }

    /// Canvas units to the screen pixels the input is given in.
    static Vec2 Px(Vec2 canvas) { return canvas / 1.5f; }
    engine::Input& input() { return g.front->input(); }
    // This and the next helpers run exactly one frame. A held joystick sends a move each frame, so
    // the number of helper calls fixes the number of moves a test expects.
    void Down(int finger, Vec2 canvas) {
        input().PushTouchDown(finger, Px(canvas));
        g.RunFrames(1);
    }
    void Move(int finger, Vec2 canvas) {
        input().PushTouchMove(finger, Px(canvas));
        g.RunFrames(1);
    }
    void Up(int finger, Vec2 canvas) {
        input().PushTouchUp(finger, Px(canvas));
        g.RunFrames(1);
    }
    void Key(engine::Key k, bool down) {
        input().PushKey(k, down);
        g.RunFrames(1);
    }
    // Hands over the events gathered so far and empties the list, so an expectation covers just
    // what happened since the last call.
    std::vector<std::string> Take() { return std::exchange(events, {}); }
    Vec2 Knob() const { return joy->joystickRod->anchoredPosition; }
    Vec2 BasePos() const { return joy->joystick->anchoredPosition; }

    WindowGame g;
    JoystickRoot* joy = nullptr;
    std::vector<std::string> events;
    // No vector has this length, so a check fails if no move event has arrived.
    float lastLength = -1;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(Joystick, SetUpTakesLengthStartAndParkingFromTheBase) {
    Make(true, true);
    // Half the base's width of 300.
    EXPECT_FLOAT_EQ(joy->joystickLength, 150);
    EXPECT_EQ(joy->joystickStartPosition, (Vec2{300, 300}));
    // The base is centred on its position, so at x = -300 it spans -450 to -150 and lies wholly
    // off the left edge.
    EXPECT_EQ(joy->joystickHidePosition, (Vec2{-300, 0}));
    EXPECT_EQ(BasePos(), (Vec2{-300, 0})) << "hidden until held";
    EXPECT_TRUE(joy->Enable());
}

TEST_F(Joystick, OnlyATouchBeginningInsideTheControlAreaAndOverNoControlGrabs) {
    Make();
    // x = 1400 is beyond the area's edge at 960. What counts is where the touch began, so dragging
    // it inside afterwards doesn't grab.
    Down(0, {1400, 500});  // right half
    Move(0, {400, 400});   // dragged into the area
    Up(0, {400, 400});
    EXPECT_TRUE(Take().empty());

    Down(0, {700, 900});  // the button inside the area
    Up(0, {700, 900});
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(joy->touchDown);
}

TEST_F(Joystick, AFixedJoystickCentresAtItsStartAndPointsToTheFinger) {
    Make();
    Down(0, {600, 500});
    // One frame brings both the grab and the first direction. The down event carries the fixed
    // centre, not the finger's place. The offset (600, 500) - (300, 300) = (300, 200) scales to
    // about (0.83, 0.55).
    EXPECT_EQ(Take(), (Events{"down 300.00,300.00", Fmt("move", Vec2{300, 200}.Normalized())}));
    EXPECT_EQ(BasePos(), (Vec2{300, 300}));
    EXPECT_TRUE(joy->isWorking);
    Move(0, {300, 100});
    EXPECT_EQ(Take(), (Events{"move 0.00,-1.00"}));
    Up(0, {300, 100});
    EXPECT_EQ(Take(), (Events{"up"}));
    EXPECT_FALSE(joy->isWorking);
    EXPECT_EQ(Knob(), (Vec2{0, 0}));
}

TEST_F(Joystick, AFreeJoystickJumpsToTheFinger) {
    Make(false);
    Down(0, {500, 600});
    // The centre moves to the finger, so the first offset is zero and so is the direction; it must
    // come out as 0 and not as a failed division.
    EXPECT_EQ(Take(), (Events{"down 500.00,600.00", "move 0.00,0.00"}));
    // The base's anchors are the canvas's bottom-left corner: its anchored position is the centre.
    EXPECT_EQ(BasePos(), (Vec2{500, 600}));
    Move(0, {560, 600});
    EXPECT_EQ(Take(), (Events{"move 1.00,0.00"}));
}

TEST_F(Joystick, TheKnobStopsAtTheRimAndTheDirectionStaysUnit) {
    Make();
    for (float distance : {30.f, 150.f, 300.f, 900.f}) {
        // The offset is built from 0.6 and 0.8, so its length equals the distance. Even at 900 the
        // finger is at (840, 1020), still within the control area.
        Down(0, {300 + distance * 0.6f, 300 + distance * 0.8f});
        // The direction has length 1 even at a distance of 30, so it doesn't tell how far the knob
        // is pushed. The knob's own offset does, up to the rim at 150.
        EXPECT_NEAR(lastLength, 1, 1e-4) << distance;
        EXPECT_NEAR(Knob().Length(), std::min(distance, 150.f), 1e-2) << distance;
        EXPECT_NEAR(Knob().x / Knob().Length(), 0.6f, 1e-4);
        // Released so that the next distance begins with a new grab, since a second down of a held
        // finger would not be one.
        Up(0, {0, 0});
        Take();
    }
}

TEST_F(Joystick, OnlyTheGrabbingFingerMovesOrReleasesIt) {
    Make();
    Down(0, {400, 300});
    Take();
    Down(1, {600, 700});  // a second finger inside the area
    // Finger 1 would point up and to the right, so a plain (1, 0) shows that the direction still
    // comes from finger 0 at (400, 300).
    EXPECT_EQ(Take(), (Events{"move 1.00,0.00"})) << "the held finger keeps driving";
    EXPECT_EQ(joy->touchFingerId, 0);
    Move(1, {300, 900});
    Up(1, {300, 900});
    // Two frames ran, one for the drag and one for the lift, and each sent finger 0's direction.
    EXPECT_EQ(Take(), (Events{"move 1.00,0.00", "move 1.00,0.00"}))
        << "lifting the second finger does not release";
    EXPECT_TRUE(joy->touchDown);
    Up(0, {400, 300});
    EXPECT_EQ(Take(), (Events{"up"}));
}

TEST_F(Joystick, ReleasingParksAHiddenBase) {
    // Grabbing brings the parked base back to its start position, and letting go parks it again
    // and centres the knob.
    Make(true, true);
    Down(0, {500, 500});
    EXPECT_EQ(BasePos(), (Vec2{300, 300}));
    Up(0, {500, 500});
    EXPECT_EQ(BasePos(), (Vec2{-300, 0}));
    EXPECT_EQ(Knob(), (Vec2{0, 0}));
}

TEST_F(Joystick, SwitchingOffWhileHeldEmitsUpOnceAndPausesTracking) {
    Make();
    Down(0, {400, 300});
    Take();
    // The up event is sent inside this call: no frame runs before the check.
    joy->Enable(false);
    EXPECT_EQ(Take(), (Events{"up"}));
    EXPECT_FALSE(joy->isWorking);
    Move(0, {300, 500});
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(joy->touchDown) << "the hold stays as it was";
    joy->Enable(true);
    g.RunFrames(1);
    // Tracking resumes from where the finger is now: (300, 500) lies straight above the centre. No
    // second down is sent, because the hold was kept while switched off.
    EXPECT_EQ(Take(), (Events{"move 0.00,1.00"}));
}

TEST_F(Joystick, AHeldMouseButtonSteersLikeAFinger) {
    Make();
    // The pointer is moved before the press, since the position at the moment of pressing decides
    // whether the joystick is grabbed.
    input().PushMouseMove(Px({600, 300}));
    input().PushMouseButton(engine::MouseButton::Left, true);
    g.RunFrames(1);
    EXPECT_EQ(Take(), (Events{"down 300.00,300.00", "move 1.00,0.00"}));
    input().PushMouseMove(Px({300, 600}));
    g.RunFrames(2);
    EXPECT_EQ(Take(), (Events{"move 0.00,1.00", "move 0.00,1.00"})) << "held, it keeps steering";
    EXPECT_TRUE(joy->touchDown);
    // The tap goes down and up while the mouse holds the joystick. Neither half may take over the
    // hold or end it.
    input().PushTouchDown(0, Px({400, 300}));
    input().PushTouchUp(0, Px({400, 300}));
    g.RunFrames(2);
    EXPECT_EQ(Take(), (Events{"move 0.00,1.00", "move 0.00,1.00"})) << "a finger elsewhere changes nothing";
    input().PushMouseButton(engine::MouseButton::Left, false);
    g.RunFrames(1);
    EXPECT_EQ(Take(), (Events{"up"}));
    EXPECT_FALSE(joy->touchDown);
}

TEST_F(Joystick, ACancelledTouchLetsGo) {
    Make();
    Down(0, {400, 300});
    Take();
    input().PushTouchCancel(0);
    g.RunFrames(2);
    // Moves may come before the release, so the test asks that the list ends with a single "up"
    // instead of fixing the whole sequence.
    Events got = Take();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back(), "up");
    EXPECT_EQ(std::count(got.begin(), got.end(), "up"), 1);
    EXPECT_FALSE(joy->touchDown);
}

// --- keyboard steering --------------------------------------------------------------------------

TEST_F(Joystick, HeldKeysSteerWithAUnitDirectionAndReleaseWithUp) {
    Make(true, true);
    Key(engine::Key::D, true);
    EXPECT_EQ(Take(), (Events{"down 300.00,300.00", "move 1.00,0.00"}));
    EXPECT_EQ(BasePos(), (Vec2{300, 300})) << "the base shows while the keys steer";
    // Keys have no distance, so the knob goes straight to the rim at 150.
    EXPECT_EQ(Knob(), (Vec2{150, 0}));
    g.RunFrames(1);
    EXPECT_EQ(Take(), (Events{"move 1.00,0.00"})) << "every frame while held";
    Key(engine::Key::Up, true);
    // Right and up add to (1, 1), which is scaled back to length 1, so walking diagonally is no
    // faster.
    EXPECT_EQ(Take(), (Events{"move 0.71,0.71"}));
    Key(engine::Key::A, true);  // left and right cancel out
    EXPECT_EQ(Take(), (Events{"move 0.00,1.00"}));
    // Letting go of both keys leaves Up held, so steering goes on; the events of these two frames
    // are dropped by Take.
    Key(engine::Key::D, false);
    Key(engine::Key::A, false);
    Take();
    // The last steering key is released, which sends the up, parks the base and centres the knob.
    Key(engine::Key::Up, false);
    EXPECT_EQ(Take(), (Events{"up"}));
    EXPECT_EQ(BasePos(), (Vec2{-300, 0}));
    EXPECT_EQ(Knob(), (Vec2{0, 0}));
    g.RunFrames(2);
    EXPECT_TRUE(Take().empty());
}

TEST_F(Joystick, KeysDoNotSteerWhileSomethingThatCatchesTouchesCoversTheJoystick) {
    Make();
    // What the advert overlay is: a screen-wide picture that catches every touch.
    engine::SceneObject& cover = g.ui->baseRoot->CreateChild("Cover");
    Rect(cover, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    cover.AddComponent<engine::Image>();
    Down(0, {300, 300});
    Up(0, {300, 300});
    // The key stays down from here through the uncovering and covering below. Steering must
    // therefore follow the held state and not the moment of the press.
    Key(engine::Key::D, true);
    g.RunFrames(2);
    EXPECT_TRUE(Take().empty()) << "neither the finger nor the keys reach the joystick";

    cover.SetActive(false);
    g.RunFrames(1);
    EXPECT_EQ(Take(), (Events{"down 300.00,300.00", "move 1.00,0.00"})) << "uncovered, the held key steers";
    cover.SetActive(true);
    g.RunFrames(1);
    EXPECT_EQ(Take(), (Events{"up"})) << "covered while steering, the player stops";
    // The up was already sent when the cover came back, so releasing the key must not send
    // another.
    Key(engine::Key::D, false);
    EXPECT_TRUE(Take().empty());
}

TEST_F(Joystick, ArrowKeysAndWasdSteerTheSameWay) {
    Make();
    const std::pair<engine::Key, const char*> keys[] = {
        {engine::Key::Left, "move -1.00,0.00"}, {engine::Key::A, "move -1.00,0.00"},
        {engine::Key::Right, "move 1.00,0.00"}, {engine::Key::D, "move 1.00,0.00"},
        {engine::Key::Up, "move 0.00,1.00"},    {engine::Key::W, "move 0.00,1.00"},
        {engine::Key::Down, "move 0.00,-1.00"}, {engine::Key::S, "move 0.00,-1.00"}};
    // The key is released before the next one is pressed, so the rows stay independent and a
    // steering session starts afresh with its own down.
    for (auto& [key, want] : keys) {
        Key(key, true);
        EXPECT_EQ(Take(), (Events{"down 300.00,300.00", want}));
        Key(key, false);
        EXPECT_EQ(Take(), (Events{"up"}));
    }
}

TEST_F(Joystick, AFingerTakesOverFromTheKeys) {
    Make();
    Key(engine::Key::D, true);
    Take();
    // The finger is straight above the centre while the held key points right, so the direction
    // shows which of the two is driving. The switch brings a new down with no up between.
    Down(0, {300, 500});
    EXPECT_EQ(Take(), (Events{"down 300.00,300.00", "move 0.00,1.00"}))
        << "the touch drives; the keys are ignored";
    Up(0, {300, 500});
    // The events come from a single frame: the touch ends, and the key that was held all along
    // starts a new steering session at once.
    EXPECT_EQ(Take(), (Events{"up", "down 300.00,300.00", "move 1.00,0.00"}))
        << "the still-held key steers again";
}

TEST_F(Joystick, SwitchingOffStopsKeyboardSteeringUntilSwitchedOnAgain) {
    Make();
    Key(engine::Key::W, true);
    Take();
    joy->Enable(false);
    EXPECT_EQ(Take(), (Events{"up"}));
    g.RunFrames(3);
    EXPECT_TRUE(Take().empty());
    joy->Enable(true);
    g.RunFrames(1);
    // Switching off ends keyboard steering completely, so it restarts with a down. A held finger
    // differs: it resumes with just a move.
    EXPECT_EQ(Take(), (Events{"down 300.00,300.00", "move 0.00,1.00"}));
}

TEST_F(Joystick, KeyboardSteeringCanBeSwitchedOff) {
    Make();
    // Set after Init, so the flag has to be read while running and not just during set-up.
    joy->keyboardSteering = false;
    Key(engine::Key::D, true);
    g.RunFrames(2);
    EXPECT_TRUE(Take().empty());
}
