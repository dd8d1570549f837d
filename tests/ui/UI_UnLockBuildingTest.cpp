// The building unlock window: cost lines held against asked in green or red with the tick, the
// continue button decided at opening, the refusal with its toast, the unlock and its events.
#include <gtest/gtest.h>

#include "ProductionWindowsKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/UserRecordAccess.h"
#include "ui/UI_UnLockBuilding.h"
#include "ui/UI_UnLockBuildingItem.h"

using namespace production_ui_test;

namespace {

class UnlockWindow : public ::testing::Test {
  protected:
    // The building number is handed over in the opener. A repeated call reopens the same window
    // object, so lines and button must be read again after it.
    UI_UnLockBuilding* OpenFor(int buildingID) {
        return game.Open<UI_UnLockBuilding>(
            [buildingID](UI_UnLockBuilding& w) { w.SetBuildingID(buildingID); });
    }
    static std::string Cost(UI_UnLockBuilding& w, size_t line) { return w.items.at(line)->costText->text; }
    static bool Tick(UI_UnLockBuilding& w, size_t line) { return Shown(w.items.at(line)->unlockTag); }
    static bool LineShown(UI_UnLockBuilding& w, size_t line) { return Shown(&w.items.at(line)->Owner()); }
    static std::string Look(UI_UnLockBuilding& w, size_t line) {
        return w.items.at(line)->lineImage->sprite.ref;
    }

    ProductionWindowGame game;
};

}  // namespace

TEST(UnlockWindowCostText, HeldBelowAskedIsRedOtherwiseGreen) {
    struct Case {
        int held, asked;
        const char* shown;
    };
    // The equal case, 20 of 20, marks the boundary: only strictly less than asked is red. The
    // asked amount stays outside the colour tag.
    for (const Case& c :
         {Case{5, 20, "<color=#FF7B6B>5</color>/20"}, Case{20, 20, "<color=#01FF01>20</color>/20"},
          Case{800, 500, "<color=#01FF01>800</color>/500"}, Case{0, 1, "<color=#FF7B6B>0</color>/1"}})
        EXPECT_EQ(UI_UnLockBuilding::CostText(c.held, c.asked), c.shown) << c.held << " of " << c.asked;
}

TEST_F(UnlockWindow, LinesShowHeldAgainstAskedAndAShortfallRefusesWithTheToast) {
    ASSERT_TRUE(game.Start());
    // Building 0 asks 500 gold and 20 wood, so this holding has gold to spare and is 15 wood
    // short. The 99 stone shows that a cost the row does not ask stays hidden however much is
    // held.
    game.Hold(800, 5, 99);
    UI_UnLockBuilding* w = OpenFor(0);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->items.size(), 3u) << "gold, wood and stone lines from the layout";
    EXPECT_EQ(game.analytics.Count("Click_Building_0"), 1);

    EXPECT_EQ(Cost(*w, 0), "<color=#01FF01>800</color>/500");
    EXPECT_TRUE(Tick(*w, 0));
    EXPECT_EQ(Look(*w, 0), "ui/Win_CostLine_Good");
    EXPECT_EQ(Cost(*w, 1), "<color=#FF7B6B>5</color>/20");
    EXPECT_FALSE(Tick(*w, 1));
    EXPECT_EQ(Look(*w, 1), "ui/Win_CostLine_Bad");
    EXPECT_TRUE(LineShown(*w, 0));
    EXPECT_TRUE(LineShown(*w, 1));
    EXPECT_FALSE(LineShown(*w, 2)) << "the row asks no stone";

    ASSERT_NE(w->continueButton.Get(), nullptr);
    EXPECT_EQ(w->continueButton->Owner().GetComponent<engine::Image>()->sprite.ref, "ui/Win_Btn_Grey");

    // A tap on the greyed button is refused with a toast saying what is still missing.
    ASSERT_TRUE(game.Tap(w->continueButton));
    game.g.RunFrames(2);
    // The number is the shortfall, 20 asked less 5 held, not the full price.
    EXPECT_EQ(game.Toast(), "还差15块木材");
    EXPECT_TRUE(w->isOpening) << "the window stays open";
    EXPECT_FALSE(game.buildings->BuildingIsUnLock(0));
    // A refusal must take nothing, not even the 500 gold that could have been paid.
    EXPECT_EQ(UserRecord(*game.user).resources, (std::vector<int>{800, 5, 99}));
    EXPECT_FALSE(game.analytics.Any("Finish_Building_"));
}

TEST_F(UnlockWindow, ExactlyTheAskedAmountsAreGreenAndContinueUnlocksSendsAndCloses) {
    ASSERT_TRUE(game.Start());
    // Building 1 asks exactly 100 gold, 10 wood and 5 stone, so every line sits on the boundary
    // where held equals asked.
    game.Hold(100, 10, 5);
    UI_UnLockBuilding* w = OpenFor(1);
    ASSERT_NE(w, nullptr);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(LineShown(*w, i));
        EXPECT_TRUE(Tick(*w, i)) << i;
    }
    EXPECT_EQ(Cost(*w, 2), "<color=#01FF01>5</color>/5");
    EXPECT_EQ(w->continueButton->Owner().GetComponent<engine::Image>()->sprite.ref, "ui/Win_Btn_Green");

    ASSERT_TRUE(game.Tap(w->continueButton));
    EXPECT_TRUE(game.buildings->BuildingIsUnLock(1));
    // All three costs are taken, which leaves zero of each because the holding equalled the price.
    EXPECT_EQ(UserRecord(*game.user).resources, (std::vector<int>{0, 0, 0}));
    // Checked with back(), so the finish event has to be the last one recorded, after the click
    // event of the opening.
    EXPECT_EQ(game.analytics.events.back(), "Finish_Building_1");
    EXPECT_EQ(game.analytics.Count("Click_Building_1"), 1);
    EXPECT_FALSE(w->isOpening) << "closed after the unlock";
    game.g.RunFrames(2);
    EXPECT_EQ(game.Toast(), "解锁啦") << "the opening is celebrated";
}

TEST_F(UnlockWindow, EveryOpeningSendsItsEventAndDecidesTheButtonThen) {
    ASSERT_TRUE(game.Start());
    // Building 2 asks 50 gold and nothing else; 10 is short, so the window opens grey.
    game.Hold(10, 0, 0);
    UI_UnLockBuilding* w = OpenFor(2);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->continueButton->Owner().GetComponent<engine::Image>()->sprite.ref, "ui/Win_Btn_Grey");

    game.Hold(50, 0, 0);  // enough now, but the button's look was decided when the window opened
    game.g.RunFrames(1);
    EXPECT_EQ(w->continueButton->Owner().GetComponent<engine::Image>()->sprite.ref, "ui/Win_Btn_Grey");

    ASSERT_TRUE(game.Tap(w->closeButton));
    EXPECT_FALSE(w->isOpening);
    EXPECT_FALSE(game.buildings->BuildingIsUnLock(2)) << "closing pays nothing";
    // The pointer must be the same: the window is reused, so the green button and the new cost
    // text below show that the second opening refreshed what the first one left.
    ASSERT_EQ(OpenFor(2), w);
    EXPECT_EQ(w->continueButton->Owner().GetComponent<engine::Image>()->sprite.ref, "ui/Win_Btn_Green");
    EXPECT_EQ(Cost(*w, 0), "<color=#01FF01>50</color>/50");
    EXPECT_FALSE(LineShown(*w, 1));
    EXPECT_FALSE(LineShown(*w, 2));
    EXPECT_EQ(game.analytics.Count("Click_Building_2"), 2);
}

TEST_F(UnlockWindow, TheGridPlacesTheLinesOnceThenStops) {
    ASSERT_TRUE(game.Start());
    UI_UnLockBuilding* w = OpenFor(0);
    ASSERT_NE(w, nullptr);
    auto* grid = w->itemRoot->GetComponent<engine::GridLayoutGroup>();
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->Enabled());
    // The grid is on right after opening and a one-second timer turns it off, so one step of the
    // clock is enough.
    game.g.AdvanceSeconds(1);
    EXPECT_FALSE(grid->Enabled());

    // Closing within the second drops the timer: the grid stays on until the next opening.
    ASSERT_TRUE(game.Tap(w->closeButton));
    OpenFor(0);
    EXPECT_TRUE(grid->Enabled());
    ASSERT_TRUE(game.Tap(w->closeButton));
    // Two seconds reach past the timer's end, so a timer that outlived the close would switch the
    // grid off here.
    game.g.AdvanceSeconds(2);
    EXPECT_TRUE(grid->Enabled());
}

// The toast of a refused unlock names the first cost still short, in the row's order, for the
// building the window was last opened for.
TEST_F(UnlockWindow, TheRefusalNamesTheFirstShortCostOfTheBuildingShown) {
    ASSERT_TRUE(game.Start());
    struct Case {
        int building;
        int gold, wood, stone;
        const char* toast;
    };
    const Case cases[] = {
        {0, 100, 0, 0, "还差400枚金币"},  // gold is asked first
        {0, 500, 19, 0, "还差1块木材"},   // gold met, one wood short
        {1, 100, 10, 2, "还差3块石头"},   // reopened for another building: its stone
        {1, 99, 0, 0, "还差1枚金币"},
    };
    // The cases run in order on one game, and each sets the holdings before opening. Moving from
    // building 0 to 1 shows that the text follows the last opening. In the last case gold, wood
    // and stone are all short, yet only 100 - 99 = 1 gold is named.
    for (const Case& c : cases) {
        game.Hold(c.gold, c.wood, c.stone);
        UI_UnLockBuilding* w = OpenFor(c.building);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->MissingText(), c.toast)
            << "building " << c.building << " holding " << c.gold << "/" << c.wood << "/" << c.stone;
        ASSERT_TRUE(game.Tap(w->closeButton));
    }
    EXPECT_FALSE(game.buildings->BuildingIsUnLock(0));
    EXPECT_FALSE(game.buildings->BuildingIsUnLock(1));
}
