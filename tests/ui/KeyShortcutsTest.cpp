// Key shortcuts from the layouts: a key presses the shown button that has it and is not covered,
// Escape goes to the top window's close button before the HUD's settings, and the key hints show
// while the keyboard is in use and hide when a finger touches the screen.
#include <gtest/gtest.h>

#include "ControlMenuTestKit.h"
#include "engine/ui/KeyShortcuts.h"
#include "engine/ui/Toggle.h"

using namespace hud_test;

namespace {

/// A window with a shade over the whole screen and a close button that Escape presses.
constexpr const char* kShadedWindow = R"({"name": "UI_TestOther", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    {"type": "UI_TestOther", "uIType": "BaseUI"}],
  "children": [
    {"name": "Shade", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                     {"type": "Image", "color": "#00000080"}]},
    {"name": "closeButton", "components": [{"type": "RectTransform", "anchor": [0.5, 0.5], "sizeDelta": [120, 120]},
                                           {"type": "Image"}, {"type": "Button", "key": "Escape"}]}]})";

// Runs on HudGame's default 1920 x 1080 screen, which the touch position and the 1080.5 limit in
// the tests below rely on.
class Keys : public ::testing::Test {
  protected:
    void SetUp() override {
        // Written before Start() so that the layout is already in the content folder when the game
        // comes up.
        h.g.content.Write("ui/UI_TestOther.json", kShadedWindow);
        h.Start();
        ASSERT_NE(h.hud, nullptr);
    }
    // The key is down for one frame and up for the next, so each call is one full press and two
    // calls in a row are two separate presses.
    void Press(engine::Key k) {
        h.g.front->input().PushKey(k, true);
        h.g.RunFrames(1);
        h.g.front->input().PushKey(k, false);
        h.g.RunFrames(1);
    }
    /// Counts the clicks of `b` into `clicks[name]`.
    void Count(const engine::Ref<engine::Button>& b, const std::string& name) {
        ASSERT_TRUE(b) << name;
        // The name is captured by value because the listener outlives this call. A button never
        // clicked still reads as 0, since the map creates missing entries with zero.
        b->onClick.AddListener([this, name] { ++clicks[name]; });
    }
    // Looks at direct children only. Null means the button has no hint object, while a hidden hint
    // is still found but inactive, so the tests tell the two cases apart.
    static engine::SceneObject* Hint(const engine::Button& b) {
        for (auto& child : b.Owner().Children())
            if (child->Name() == "KeyHint") return child.get();
        return nullptr;
    }

    HudGame h;
    std::map<std::string, int> clicks;
};

}  // namespace

TEST_F(Keys, TheHudsButtonsAnswerTheirKeys) {
    Count(h.hud->openPackerButton, "backpack");
    Count(h.hud->settingButton, "settings");
    Press(engine::Key::B);
    EXPECT_EQ(clicks["backpack"], 1);
    Press(engine::Key::Escape);
    EXPECT_EQ(clicks["settings"], 1) << "with no window on top Escape opens the settings";

    // The number keys count from 1 and the slots from 0, so Num3 selects slot 2. Num1 comes last:
    // slot 0 is then reached from slot 4 and cannot pass merely by being the starting value.
    const struct {
        engine::Key key;
        int slot;
    } cells[] = {{engine::Key::Num3, 2}, {engine::Key::Num5, 4}, {engine::Key::Num1, 0}};
    for (const auto& c : cells) {
        Press(c.key);
        EXPECT_EQ(h.user->GetUserSelectItemIndex(), c.slot) << engine::KeyName(c.key);
    }

    Count(h.hud->attackButton, "attack");
    // Without this check the zero count below would prove nothing, as the button might have been
    // on screen.
    ASSERT_FALSE(h.hud->attackButton->Owner().ActiveInHierarchy()) << "hidden until an animal is near";
    Press(engine::Key::F);
    EXPECT_EQ(clicks["attack"], 0) << "a hidden button does not answer its key";
}

TEST_F(Keys, EscapeClosesTheTopWindowAndTheHudUnderItIsOutOfReach) {
    Count(h.hud->settingButton, "settings");
    Count(h.hud->openPackerButton, "backpack");
    UI_TestOther* w = h.g.Open<UI_TestOther>();
    ASSERT_NE(w, nullptr);
    engine::SceneObject* close = w->Owner().Find("closeButton");
    ASSERT_NE(close, nullptr);
    auto* closeButton = close->GetComponent<engine::Button>();
    // The layout only ties Escape to the button. Closing the window is done by this listener, so
    // the test can then watch the next Escape reach the HUD.
    closeButton->onClick.AddListener([this] {
        ++clicks["close"];
        h.g.ui->CloseWindows<UI_TestOther>();
    });
    h.g.RunFrames(1);

    Press(engine::Key::B);
    EXPECT_EQ(clicks["backpack"], 0) << "the window's shade covers the HUD";
    EXPECT_TRUE(Hint(*closeButton) && Hint(*closeButton)->ActiveSelf()) << "the window's key shows";
    // Both outcomes are accepted: a covered button may have no hint object at all, or one that is
    // switched off.
    const engine::SceneObject* covered = Hint(*h.hud->openPackerButton.Get());
    EXPECT_TRUE(!covered || !covered->ActiveSelf()) << "keys out of reach hide theirs";
    // The counts after this press show that one Escape does not close the window and open the
    // settings together; it takes the second press to reach them.
    Press(engine::Key::Escape);
    EXPECT_EQ(clicks["close"], 1);
    EXPECT_EQ(clicks["settings"], 0);
    Press(engine::Key::Escape);
    EXPECT_EQ(clicks["settings"], 1) << "the window is gone: Escape reaches the settings";
}

TEST_F(Keys, HintsShowWhileTheKeyboardIsInUseAndHideOnATouch) {
    const engine::Button& backpack = *h.hud->openPackerButton.Get();
    h.g.RunFrames(2);
    EXPECT_EQ(Hint(backpack), nullptr) << "no hints before any key";

    // The backpack answers B, not Left, so its hint appears because the keyboard is in use and not
    // because its own key was pressed.
    Press(engine::Key::Left);
    engine::SceneObject* hint = Hint(backpack);
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->ActiveInHierarchy());
    const auto* label = hint->Find("Label") ? hint->Find("Label")->GetComponent<engine::Text>() : nullptr;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "B");
    EXPECT_EQ(engine::KeyShortcuts::HintText(static_cast<int>(engine::Key::Escape)), "Esc");
    EXPECT_NE(Hint(*h.hud->settingButton.Get()), nullptr);
    // The hidden button has no hint object at all, not just an inactive one.
    EXPECT_EQ(Hint(*h.hud->attackButton.Get()), nullptr) << "only shown buttons get hints";

    h.g.front->input().PushTouchDown(0, {640, 200});
    h.g.RunFrames(1);
    h.g.front->input().PushTouchUp(0, {640, 200});
    h.g.RunFrames(1);
    // The same hint object is kept and switched off and on, which is why the pointer taken earlier
    // is still used after the touch and after the next key.
    EXPECT_FALSE(hint->ActiveSelf()) << "a finger on the screen hides the hints";
    Press(engine::Key::Up);
    EXPECT_TRUE(hint->ActiveSelf());
}

TEST_F(Keys, AHintHangsOverItsButtonsCornerNotOnItsLabel) {
    // On the button's top-left corner it covered the first letters of "100%" and "English" at
    // the larger text sizes; it now sits above the corner, inside it only at the screen's top.
    Press(engine::Key::Left);
    // The flag picks which of the two placements is expected: above the button's corner, or held
    // at the corner where the screen ends.
    struct Case {
        const char* what;
        const engine::Button* button;
        bool above;
    };
    const Case cases[] = {{"the item cell at the bottom", h.hud->items[0]->clickButton.Get(), true},
                          {"the backpack at the screen's top", h.hud->openPackerButton.Get(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.button, nullptr);
        const engine::SceneObject* hint = Hint(*c.button);
        ASSERT_TRUE(hint && hint->ActiveSelf());
        engine::UiRect plate, button;
        ASSERT_TRUE(engine::ScreenRectOf(*hint, plate));
        ASSERT_TRUE(engine::ScreenRectOf(c.button->Owner(), button));
        // Screen y grows upwards, so the top edge is y plus height. With a button at y 20 and 100
        // high, top is 120; a plate 40 high must then start above 100, which puts more than half
        // of it over the button.
        const float top = button.y + button.height;
        if (c.above) {
            EXPECT_GT(plate.y, top - plate.height * 0.5f) << "most of it above the button";
        } else {
            // Near the screen's top the plate may rise at most 5 pixels past the button's top
            // edge.
            EXPECT_LE(plate.y + plate.height, top + 5) << "at the corner, barely above it";
        }
        EXPECT_LE(plate.y + plate.height, 1080.5f) << "on the screen";
    }
}

TEST_F(Keys, AToggleWithAKeyFlipsAsAClickWould) {
    // The toggle is built by hand in the middle of the HUD, with a size and an image, and gets its
    // key in code instead of from a layout.
    engine::SceneObject& o = h.hud->Owner().CreateChild("musicToggle");
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
    rt.sizeDelta = {120, 80};
    o.AddComponent<engine::Image>();
    auto& toggle = o.AddComponent<engine::Toggle>();
    toggle.keys = {engine::Key::M};
    // The toggle starts on, so the first press must turn it off and the second must bring it back;
    // a press counted twice would leave it unchanged and fail.
    ASSERT_TRUE(toggle.IsOn());
    Press(engine::Key::M);
    EXPECT_FALSE(toggle.IsOn());
    Press(engine::Key::M);
    EXPECT_TRUE(toggle.IsOn());
}

TEST_F(Keys, AClosedWindowBesideTheScreenAnswersNoKey) {
    // A closed window waits off screen where nothing covers it; its dialogue button once took
    // Enter after the talk had ended and accepted the same task again on every press.
    UI_TestOther* w = h.g.Open<UI_TestOther>();
    ASSERT_NE(w, nullptr);
    auto* closeButton = w->Owner().Find("closeButton")->GetComponent<engine::Button>();
    // Replaces the Escape key from the layout, so only Enter presses this button.
    closeButton->keys = {engine::Key::Enter};
    // This listener only counts and does not close the window, so the window stays open until the
    // explicit CloseWindows call below.
    closeButton->onClick.AddListener([this] { ++clicks["close"]; });
    h.g.RunFrames(1);
    Press(engine::Key::Enter);
    EXPECT_EQ(clicks["close"], 1) << "open, it answers";
    h.g.ui->CloseWindows<UI_TestOther>();
    h.g.RunFrames(1);
    // One answered press out of the three would already raise the count to 2. The button is still
    // read afterwards, so the test relies on a closed window being kept and not destroyed.
    for (int i = 0; i < 3; ++i) Press(engine::Key::Enter);
    EXPECT_EQ(clicks["close"], 1) << "closed, it is out of reach";
    const engine::SceneObject* hint = Hint(*closeButton);
    EXPECT_TRUE(!hint || !hint->ActiveSelf()) << "and shows no key";
}
