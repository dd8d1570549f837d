// The summary of the first playthrough on the shipped layout and texts: how time and figures read
// in both languages, the settings window's journey button opening it with the figures so far or
// as they stood at the end, the celebration's caption, and its close and continue buttons.
#include <gtest/gtest.h>

#include <climits>

#include "ProductionWindowsKit.h"
#include "support/UserRecordAccess.h"
#include "ui/UI_PlaySummary.h"
#include "ui/UI_SettingMenu.h"

using namespace production_ui_test;

TEST(PlaySummaryTexts, TimeAndFiguresReadAsAPlayerExpectsInBothLanguages) {
    ProductionWindowGame game(true);
    ASSERT_TRUE(game.Start());
    LanguageServices* language = game.g.game->launcher->GetService<LanguageServices>();
    struct TimeCase {
        int seconds;
        const char* english;
        const char* chinese;
    };
    for (const TimeCase c :
         {TimeCase{-5, "0 min", "0分钟"}, TimeCase{59, "0 min", "0分钟"}, TimeCase{3599, "59 min", "59分钟"},
          TimeCase{3600, "1 h 00 min", "1小时00分钟"}, TimeCase{7412, "2 h 03 min", "2小时03分钟"},
          TimeCase{INT_MAX, "596523 h 14 min", "596523小时14分钟"}}) {
        language->SetLanguage(Language::EN);
        EXPECT_EQ(UI_PlaySummary::PlayTimeText(c.seconds, *language), c.english) << c.seconds;
        language->SetLanguage(Language::CN);
        EXPECT_EQ(UI_PlaySummary::PlayTimeText(c.seconds, *language), c.chinese) << c.seconds;
    }
    struct NumberCase {
        int value;
        const char* shown;
    };
    for (const NumberCase c :
         {NumberCase{-3, "0"}, NumberCase{0, "0"}, NumberCase{999, "999"}, NumberCase{1000, "1,000"},
          NumberCase{48250, "48,250"}, NumberCase{INT_MAX, "2,147,483,647"}})
        EXPECT_EQ(UI_PlaySummary::GroupedNumber(c.value), c.shown) << c.value;
}

TEST(PlaySummaryWindow, TheJourneyButtonOpensTheFiguresSoFarAndAfterTheEndTheFinishedOnes) {
    ProductionWindowGame game(true);
    ASSERT_TRUE(game.Start({}, Language::EN));
    PlaySummary& s = UserRecord(*game.user).summary;
    s.playSeconds = 4000;
    s.treesFelled = 12;
    s.stonesBroken = 3;
    s.fishCaught = 1;
    s.fruitShaken = 9;
    s.tasksHandedIn = 2;
    s.goldEarned = 12480;
    UI_SettingMenu* settings = game.Open<UI_SettingMenu>([](UI_SettingMenu&) {});
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(Shown(settings->summaryButton));

    auto openFromSettings = [&]() -> UI_PlaySummary* {
        EXPECT_TRUE(game.Tap(settings->summaryButton));
        game.g.RunFrames(5);
        UI_PlaySummary* w = game.g.ui->GetWindows<UI_PlaySummary>();
        return w && w->isOpening ? w : nullptr;
    };
    UI_PlaySummary* w = openFromSettings();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->titleText->text, "My journey");
    EXPECT_EQ(w->subtitleText->text, "Your first playthrough so far:");
    EXPECT_EQ(w->timeText->text, "1 h 06 min");
    EXPECT_EQ(w->treesText->text, "12");
    EXPECT_EQ(w->stonesText->text, "3");
    EXPECT_EQ(w->fishText->text, "1");
    EXPECT_EQ(w->fruitText->text, "9");
    EXPECT_EQ(w->tasksText->text, "2");
    EXPECT_EQ(w->goldText->text, "12,480");
    ASSERT_TRUE(game.Tap(w->closeButton));
    EXPECT_FALSE(w->isOpening);
    EXPECT_TRUE(settings->isOpening) << "back to the settings underneath";

    // After the end: the finished line; a celebration's caption does not stick to the next open.
    s.finished = true;
    w->SetClosing(true);
    w = openFromSettings();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->titleText->text, "My journey");
    EXPECT_EQ(w->subtitleText->text, "Your first playthrough, every island open:");
    ASSERT_TRUE(game.Tap(w->continueButton));
    EXPECT_FALSE(w->isOpening);

    // The celebration's own opening, and a language switch while it shows.
    w = game.Open<UI_PlaySummary>([](UI_PlaySummary& opened) { opened.SetClosing(true); });
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->titleText->text, "You did it!");
    EXPECT_EQ(w->subtitleText->text, "Every island and building is open! Your journey:");
    game.g.game->launcher->GetService<LanguageServices>()->SetLanguage(Language::CN);
    EXPECT_EQ(w->titleText->text, "大功告成！");
    EXPECT_EQ(w->timeText->text, "1小时06分钟");
}
