// The settings window on the shipped layout: the music switch and the saved setting, the quit
// confirmation, the debug button that only the remote configuration's Debug 1 shows, and the
// player's preferences: the language switched with every open window's texts, and the text size.
#include <gtest/gtest.h>

#include "ProductionWindowsKit.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Toggle.h"
#include "save/PreferencesData.h"
#include "save/PreferencesStore.h"
#include "support/UserRecordAccess.h"
#include "ui/UI_SettingMenu.h"
#include "ui/UI_TipsMenu.h"

using namespace production_ui_test;

namespace {

// The tests tap the settings window's controls and check where each choice ends up: in the user
// service, in the preferences object, in the stored save or in the host's quit function. A choice
// takes effect at once, while the preferences reach the store when the window closes. The window
// object is used again after closing, so several tests reopen it to see that it refills from the
// current state. Whatever must be in place when the game starts, such as the preferences object,
// is set before Start.
class SettingsWindow : public ::testing::Test {
  protected:
    SettingsWindow() : game(true) {}
    UI_SettingMenu* Open() {
        return game.Open<UI_SettingMenu>([](UI_SettingMenu&) {});
    }
    ProductionWindowGame game;
};

}  // namespace

TEST_F(SettingsWindow, TheDebugButtonIsShownOnlyForDebugOneAndEachPressGrantsAThousandOfEach) {
    struct Case {
        int debug;
        bool shown;
    };
    // Only exactly 1 shows the button. 2 and -1 are there because a plain test for non-zero would
    // let them through.
    for (const Case c : {Case{0, false}, Case{2, false}, Case{-1, false}, Case{1, true}}) {
        // The switch is set before the window opens, so each case gets a game of its own and the
        // fixture's game stays unstarted.
        ProductionWindowGame g(true);
        ASSERT_TRUE(g.Start());
        g.bms->bmsConfig.Debug = c.debug;
        UI_SettingMenu* w = g.Open<UI_SettingMenu>([](UI_SettingMenu&) {});
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(Shown(w->debugButton), c.shown) << "Debug " << c.debug;
        if (!c.shown) continue;
        g.Hold(10, 1, 2);
        int published = 0;
        // Subscribed after Hold, so that setting up the amounts is not counted among the grants.
        auto sub = g.user->SubUserResourceOnChanged().Subscribe([&](const bool&) { ++published; });
        ASSERT_TRUE(g.Tap(w->debugButton));
        ASSERT_TRUE(g.Tap(w->debugButton));
        EXPECT_EQ(UserRecord(*g.user).resources, (std::vector<int>{2010, 2001, 2002}));
        // Three resources in each of two presses: every grant is published by itself and not once
        // per press.
        EXPECT_EQ(published, 6) << "the resource bar hears every grant";
    }
}

TEST_F(SettingsWindow, TheMusicSwitchSavesItsSettingAndReopensAsLeft) {
    ASSERT_TRUE(game.Start());
    UI_SettingMenu* w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->audioToggle->IsOn()) << "a new player's music is on";
    ASSERT_TRUE(game.Tap(w->audioToggle));
    EXPECT_FALSE(game.user->MusicEnable());

    ASSERT_TRUE(game.Tap(w->closeButton));
    EXPECT_FALSE(w->isOpening);
    w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->audioToggle->IsOn()) << "reopened as left";
    // Setting the switch while the window opens must not write back to the record, so the saved
    // setting is checked again after reopening.
    EXPECT_FALSE(game.user->MusicEnable());

    // A record saved with the music off opens with the switch off.
    game.user->SetMusicEnable(true);
    // The setting was changed through the service and not by the switch. Closing must not
    // overwrite it with the switch's state, and the next opening has to read it.
    ASSERT_TRUE(game.Tap(w->closeButton));
    w = Open();
    EXPECT_TRUE(w->audioToggle->IsOn());
}

TEST_F(SettingsWindow, QuitAsksFirstAndReopeningHidesTheQuestionAgain) {
    ASSERT_TRUE(game.Start());
    UI_SettingMenu* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(Shown(w->propGroup));
    EXPECT_FALSE(Shown(w->privacyButton)) << "the privacy button has nothing to show";
    ASSERT_TRUE(game.Tap(w->quitGameButton));
    EXPECT_TRUE(Shown(w->propGroup));
    EXPECT_TRUE(Shown(w->quitContinueButton));

    ASSERT_TRUE(game.Tap(w->backToGameButton));
    EXPECT_FALSE(w->isOpening) << "back to the game closes the window";
    w = Open();
    EXPECT_FALSE(Shown(w->propGroup));

    // Continuing ends the game through the host.
    int quits = 0;
    // The host's quit function is replaced by a counter, so the tap can be observed without ending
    // the test program. It has to be in place before the tap.
    game.g.game->launcher->Env().quitApplication = [&quits] { ++quits; };
    ASSERT_TRUE(game.Tap(w->quitGameButton));
    ASSERT_TRUE(game.Tap(w->quitContinueButton));
    EXPECT_EQ(quits, 1);
}

namespace {

// A missing label gives a text that names its path, so a failed comparison says which label was
// not found.
std::string LabelOf(const UIBase& window, const char* path) {
    const engine::SceneObject* o = window.Owner().Find(path);
    const engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<no label " + std::string(path) + ">";
}

// A missing button or mark also reads as not marked. An expectation of false therefore proves
// little unless another button is expected to be marked beside it.
bool Marked(const engine::Ref<engine::Button>& button) {
    const engine::SceneObject* mark = button ? button->Owner().Find("Selected") : nullptr;
    return mark && mark->ActiveSelf();
}

}  // namespace

TEST_F(SettingsWindow, TheLanguageSwitchChangesTheTextsOfEveryOpenWindowAtOnceAndIsKept) {
    PreferencesData preferences;
    // Handed over before Start, so that the game works on this object and the test can read the
    // player's choice from it.
    game.g.game->env.preferences = &preferences;
    ASSERT_TRUE(game.Start());
    // A window that fills its texts itself, open under the settings window.
    UI_TipsMenu* tips = game.Open<UI_TipsMenu>([](UI_TipsMenu& w) { w.SetTipsLanguage("40001", "40002"); });
    ASSERT_NE(tips, nullptr);
    UI_SettingMenu* w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(tips->isOpening);
    EXPECT_EQ(LabelOf(*w, "Panel/Ribbon/titleText"), "设置");
    EXPECT_EQ(LabelOf(*w, "Panel/MusicRow/Label"), "音乐");
    const std::string tipsTitleCn = tips->tileText->text;
    EXPECT_TRUE(Marked(w->cnButton));
    EXPECT_FALSE(Marked(w->enButton));

    ASSERT_TRUE(game.Tap(w->enButton));
    EXPECT_EQ(LabelOf(*w, "Panel/Ribbon/titleText"), "Settings");
    EXPECT_EQ(LabelOf(*w, "Panel/MusicRow/Label"), "Music");
    EXPECT_EQ(LabelOf(*w, "Panel/LanguageRow/Label"), "Language");
    EXPECT_EQ(tips->tileText->text, "Welcome to Tarnwick") << "the window under it refilled its own texts";
    EXPECT_NE(tips->tileText->text, tipsTitleCn);
    EXPECT_FALSE(Marked(w->cnButton));
    EXPECT_TRUE(Marked(w->enButton));
    EXPECT_EQ(preferences.language, "en");
    EXPECT_FALSE(game.g.game->store.Has(PreferencesStore::kSaveKey)) << "written when the window closes";
    ASSERT_TRUE(game.Tap(w->quitGameButton));
    // The question panel was hidden when the language changed, so its label must have been
    // switched too, or be filled when shown.
    EXPECT_EQ(LabelOf(*w, "propGroup/ConfirmPanel/questionText"), "Leaving the islands already?")
        << "a panel shown after the switch speaks the new language";
    ASSERT_TRUE(game.Tap(w->backToGameButton));

    EXPECT_FALSE(w->isOpening);
    PreferencesData stored;
    // Loaded into a new object, so "en" can only come from the store and not from the preferences
    // still in memory.
    PreferencesStore::Load(game.g.game->store, stored);
    EXPECT_EQ(stored.language, "en");

    // A closed window still loaded shows the new language when it opens again.
    LanguageServices* language = game.g.game->launcher->GetService<LanguageServices>();
    // Changed through the service while the settings window is closed, so the window must pick up
    // the language as it opens.
    language->SetLanguage(Language::CN);
    w = Open();
    EXPECT_EQ(LabelOf(*w, "Panel/Ribbon/titleText"), "设置");
    EXPECT_TRUE(Marked(w->cnButton));
    // Choosing the language already shown changes nothing.
    int switches = 0;
    // Subscribed after the change above, so only a switch caused by the tap would be counted.
    auto sub = language->SubLanguageOnChanged().Subscribe([&](const Language&) { ++switches; });
    ASSERT_TRUE(game.Tap(w->cnButton));
    EXPECT_EQ(switches, 0);
}

TEST_F(SettingsWindow, TheTextSizeButtonsScaleEveryTextOfTheWindowsAndAreKept) {
    PreferencesData preferences;
    game.g.game->env.preferences = &preferences;
    ASSERT_TRUE(game.Start());
    engine::Canvas* canvas = game.g.ui->mainCanvas.Get();
    ASSERT_NE(canvas, nullptr);
    UI_SettingMenu* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_FLOAT_EQ(canvas->textScale, 1);
    EXPECT_TRUE(Marked(w->textSizeButtons[0]));
    // Counting down makes every tap a real change: size 0 is already chosen at the start and would
    // prove nothing if tapped first.
    for (size_t i : {2u, 1u, 0u}) {
        ASSERT_TRUE(game.Tap(w->textSizeButtons[i]));
        // The sizes are percentages: the entry 125 makes a scale of 1.25.
        EXPECT_FLOAT_EQ(canvas->textScale, UI_SettingMenu::kTextSizes[i] / 100.0f);
        EXPECT_EQ(preferences.textSize, UI_SettingMenu::kTextSizes[i]);
        for (size_t j = 0; j < UI_SettingMenu::kTextSizes.size(); ++j)
            EXPECT_EQ(Marked(w->textSizeButtons[j]), i == j) << "size " << UI_SettingMenu::kTextSizes[i];
    }
    // The loop ended on the normal size, so another one is chosen before closing. A stored 125
    // cannot be mistaken for the default.
    ASSERT_TRUE(game.Tap(w->textSizeButtons[1]));
    ASSERT_TRUE(game.Tap(w->closeButton));
    PreferencesData stored;
    PreferencesStore::Load(game.g.game->store, stored);
    EXPECT_EQ(stored.textSize, 125);

    // A size the game does not offer (a damaged record) falls back to the normal size.
    UI_SettingMenu::ApplyTextSize(*canvas, 175);
    // Taken as it stands, 175 would give 1.75. The scale was 1.25 before the call, so 1 also shows
    // that it was reset and not just left alone.
    EXPECT_FLOAT_EQ(canvas->textScale, 1);
}
