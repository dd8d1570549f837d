// The settings window on the shipped layout: the music switch and the saved setting, the quit
// confirmation, and the debug button that only the remote configuration's Debug 1 shows.
#include <gtest/gtest.h>

#include "ProductionWindowsKit.h"
#include "engine/ui/Toggle.h"
#include "ui/UI_SettingMenu.h"

using namespace production_ui_test;

namespace {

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
    for (const Case c : {Case{0, false}, Case{2, false}, Case{-1, false}, Case{1, true}}) {
        ProductionWindowGame g(true);
        ASSERT_TRUE(g.Start());
        g.bms->bmsConfig.Debug = c.debug;
        UI_SettingMenu* w = g.Open<UI_SettingMenu>([](UI_SettingMenu&) {});
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(Shown(w->debugButton), c.shown) << "Debug " << c.debug;
        if (!c.shown) continue;
        g.Hold(10, 1, 2);
        int published = 0;
        auto sub = g.user->SubUserResourceOnChangeed().Subscribe([&](const bool&) { ++published; });
        ASSERT_TRUE(g.Tap(w->debugButton));
        ASSERT_TRUE(g.Tap(w->debugButton));
        EXPECT_EQ(g.user->userData.resources, (std::vector<int>{2010, 2001, 2002}));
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
    EXPECT_FALSE(game.user->MusicEnable());

    // A record saved with the music off opens with the switch off.
    game.user->SetMusicEnable(true);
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
    game.g.game->launcher->Env().quitApplication = [&quits] { ++quits; };
    ASSERT_TRUE(game.Tap(w->quitGameButton));
    ASSERT_TRUE(game.Tap(w->quitContinueButton));
    EXPECT_EQ(quits, 1);
}
