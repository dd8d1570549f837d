/*
 * Feeds raw touch, key and mouse events into an Input and checks the per-frame snapshot the game
 * reads. The Push calls queue events, NewFrame turns the queue into phases, deltas and
 * down/held/up states, and the queries answer from that result until the next NewFrame. So the
 * tests push, advance one frame, then assert; an assertion made before the frame sees the old
 * state. One test lets Scene::Frame drive the Input as a registered system instead of calling
 * NewFrame itself.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"

using namespace engine;

TEST(Input, TouchPhasesAcrossFrames) {
    Input in;
    in.PushTouchDown(0, {10, 20});
    in.NewFrame();
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(in.Touches()[0].position, (Vec2{10, 20}));

    in.NewFrame();
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Stationary);

    in.PushTouchMove(0, {15, 20});
    in.PushTouchMove(0, {18, 24});
    in.NewFrame();
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Moved);
    // Both moves of the frame are summed: from the last snapshot's {10, 20} to {18, 24} is {8, 4},
    // not the {3, 4} of the second move alone.
    EXPECT_EQ(in.Touches()[0].deltaPosition, (Vec2{8, 4}));

    in.PushTouchUp(0, {18, 24});
    in.NewFrame();
    EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Ended);
    in.NewFrame();
    EXPECT_EQ(in.TouchCount(), 0) << "an ended touch is reported for one frame only";
}

TEST(Input, TapWithinOneFrameIsSeenBeganThenEnded) {
    // A quick tap between two frames must not vanish: the game sees it begin, then end.
    Input in;
    in.PushTouchDown(3, {5, 5});
    in.PushTouchUp(3, {5, 5});
    in.NewFrame();
    ASSERT_NE(in.FindTouch(3), nullptr);
    EXPECT_EQ(in.FindTouch(3)->phase, TouchPhase::Began);
    in.NewFrame();
    ASSERT_NE(in.FindTouch(3), nullptr);
    EXPECT_EQ(in.FindTouch(3)->phase, TouchPhase::Ended);
    in.NewFrame();
    EXPECT_EQ(in.FindTouch(3), nullptr);
}

TEST(Input, NewestTouchIsLastAndCancelledDiffersFromEnded) {
    Input in;
    in.PushTouchDown(0, {1, 1});
    in.NewFrame();
    in.PushTouchDown(1, {2, 2});
    in.NewFrame();
    ASSERT_EQ(in.TouchCount(), 2);
    EXPECT_EQ(in.Touches().back().fingerId, 1);
    // Finger 0 is cancelled and finger 1 lifted in the same frame; each keeps its own final phase.
    in.PushTouchCancel(0);
    in.PushTouchUp(1, {2, 2});
    in.NewFrame();
    EXPECT_EQ(in.FindTouch(0)->phase, TouchPhase::Canceled);
    EXPECT_EQ(in.FindTouch(1)->phase, TouchPhase::Ended);
}

TEST(Input, KeysAndButtonsGoDownHeldUp) {
    Input in;
    in.PushKey(Key::Space, true);
    in.PushKey(Key::Space, false);  // pressed and released between two frames
    in.PushMouseMove({100, 50});
    in.PushMouseButton(MouseButton::Left, true);
    in.NewFrame();
    // The release is held back one frame, as for a quick tap: this frame shows down and held, the
    // next shows up.
    EXPECT_TRUE(in.KeyDown(Key::Space));
    EXPECT_TRUE(in.KeyHeld(Key::Space));
    EXPECT_FALSE(in.KeyUp(Key::Space));
    EXPECT_TRUE(in.MouseDown());
    EXPECT_EQ(in.MousePosition(), (Vec2{100, 50}));

    in.PushKey(Key::Space, true);  // a key repeat changes nothing
    in.NewFrame();
    EXPECT_FALSE(in.KeyDown(Key::Space));
    EXPECT_FALSE(in.KeyHeld(Key::Space));
    EXPECT_TRUE(in.KeyUp(Key::Space));
    // The left button has had no release, so it stays held while its down edge lasts one frame.
    EXPECT_FALSE(in.MouseDown());
    EXPECT_TRUE(in.MouseHeld());

    in.NewFrame();
    EXPECT_FALSE(in.KeyUp(Key::Space));
    EXPECT_FALSE(in.KeyDown(Key::Escape));
}

TEST(Input, ReleaseAllEndsEverythingHeld) {
    Input in;
    in.PushTouchDown(0, {1, 1});
    in.PushKey(Key::W, true);
    in.PushMouseButton(MouseButton::Left, true);
    in.NewFrame();
    // Queues the releases like other events: they show in the next snapshot, the touch as Canceled
    // and not Ended.
    in.ReleaseAll();  // the window lost focus
    in.NewFrame();
    EXPECT_EQ(in.FindTouch(0)->phase, TouchPhase::Canceled);
    EXPECT_TRUE(in.KeyUp(Key::W));
    EXPECT_TRUE(in.MouseUp());
    in.NewFrame();
    EXPECT_EQ(in.TouchCount(), 0);
    EXPECT_FALSE(in.KeyHeld(Key::W));
}

TEST(Input, SnapshotIsBuiltAtTheStartOfEachSceneFrame) {
    Scene scene;
    Input in;
    scene.AddSystem(&in);
    in.PushTouchDown(0, {4, 4});
    EXPECT_EQ(in.TouchCount(), 0) << "pushed events wait for the next frame";
    scene.Frame(1 / 60.f);
    EXPECT_EQ(in.TouchCount(), 1);
    // The scene was given a pointer to the Input, which is destroyed before it, being declared
    // later, so it is unregistered first.
    scene.RemoveSystem(&in);
}

TEST(Input, HeldLeftButtonIsATouchThatFollowsTheMouse) {
    Input in;
    in.PushMouseMove({10, 10});
    in.PushMouseButton(MouseButton::Right, true);
    in.NewFrame();
    EXPECT_EQ(in.TouchCount(), 0) << "only the left button touches";
    in.PushMouseButton(MouseButton::Left, true);
    in.PushMouseButton(MouseButton::Left, false);  // a click between two frames
    in.NewFrame();
    ASSERT_NE(in.FindTouch(kMouseFingerId), nullptr);
    EXPECT_EQ(in.FindTouch(kMouseFingerId)->phase, TouchPhase::Began);
    EXPECT_TRUE(in.MouseDown()) << "still a button too";
    in.NewFrame();
    EXPECT_EQ(in.FindTouch(kMouseFingerId)->phase, TouchPhase::Ended);
    in.NewFrame();
    EXPECT_EQ(in.TouchCount(), 0);

    in.PushMouseButton(MouseButton::Left, true);
    in.NewFrame();
    in.PushMouseMove({40, 30});
    in.NewFrame();
    const Touch* t = in.FindTouch(kMouseFingerId);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->phase, TouchPhase::Moved);
    EXPECT_EQ(t->position, (Vec2{40, 30}));
    // Measured from {10, 10}, where the mouse was left at the start of the test; the click in
    // between did not move it.
    EXPECT_EQ(t->deltaPosition, (Vec2{30, 20}));
    in.NewFrame();
    EXPECT_EQ(in.FindTouch(kMouseFingerId)->phase, TouchPhase::Stationary) << "held still";
    in.ReleaseAll();  // the window lost focus: the drag did not end on purpose
    in.NewFrame();
    EXPECT_EQ(in.FindTouch(kMouseFingerId)->phase, TouchPhase::Canceled);
    EXPECT_TRUE(in.MouseUp());
    in.NewFrame();
    EXPECT_EQ(in.TouchCount(), 0);
}
