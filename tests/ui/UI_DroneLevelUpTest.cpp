// The drone upgrade window and its advert offer: lines with level, values and price, the highest
// level, paying with gold, the offer when gold is short, free level-ups that come only with the
// advert's reward, the remote switches for the free button and the video mark, and the events.
#include <gtest/gtest.h>

#include "ProductionWindowsKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UI_DroneFreeLevelUp.h"
#include "ui/UI_DroneLevelUp.h"
#include "ui/UI_DroneLevelUpItem.h"

using namespace production_ui_test;

namespace {

// The tests run the drone upgrade window inside a started game: the fixture loads building levels
// from a JSON record, sets the remote switches, opens the window for one building and then taps
// its buttons. Results are read back from the record, the gold, the analytics events and the texts
// of the lines. The two constants index the window's lines and equal each line's levelType. Levels
// in the record count from zero while texts and events count from one, so record level 1 reads
// Lv2. Gold is set after the window opens and before the tap that spends it.
constexpr size_t kSpeed = 0, kCount = 1;

class DroneWindow : public ::testing::Test {
  protected:
    /// Starts with `record` as building 0's levels, the remote switches given, and opens the window.
    UI_DroneLevelUp* StartAndOpen(const std::string& record, int droneAD = 1, int adJili = 1,
                                  int building = 0) {
        // The record is wrapped under its building number, so `{}` with building 2 starts the game
        // from `{"2": {}}`. A failed start gives null, which is why callers assert on the window
        // before using it.
        if (!game.Start("{\"" + std::to_string(building) + "\": " + record + "}")) return nullptr;
        // The switches are set once the game has started and before the window opens, so its first
        // fill already goes by them.
        game.bms->bmsConfig.DroneAD = droneAD;
        game.bms->bmsConfig.ADjili = adJili;
        return Reopen(building);
    }
    // The default is building 0 whatever StartAndOpen was given, so a test on another building has
    // to pass its number again.
    UI_DroneLevelUp* Reopen(int building = 0) {
        return game.Open<UI_DroneLevelUp>([building](UI_DroneLevelUp& w) { w.SetBuildingID(building); });
    }
    // at() throws for a missing line, so a short list ends the test instead of reading past the
    // vector.
    static UI_DroneLevelUpItem& Line(UI_DroneLevelUp& w, size_t i) { return *w.items.at(i).Get(); }
    static std::string Des(UI_DroneLevelUp& w, size_t i) { return Line(w, i).levelDesText->text; }
    // Looked up anew at each call, so an expectation after a tap reads the level as it stands
    // then. The building must have a record, because the result is dereferenced unchecked.
    const BuildingData& Record(int building = 0) { return *game.buildings->GetBuildingData(building); }
    // A closed offer can still be found among the windows, so isOpening decides. Null therefore
    // means either that it was never opened or that it has closed again.
    UI_DroneFreeLevelUp* Offer() {
        auto* offer = game.g.ui->GetWindows<UI_DroneFreeLevelUp>();
        return offer && offer->isOpening ? offer : nullptr;
    }

    ProductionWindowGame game;
};

}  // namespace

// Places are matched by their number, not by their position: {0} may be used twice, or come after
// {1}.
TEST(DroneLineText, FormatsAreFilledInOrderAndNumbersWrittenShortest) {
    EXPECT_EQ(UI_DroneLevelUpItem::Fill("Lv.{0}: {1} → {2} ({0})", {"3", "2.5", "3"}), "Lv.3: 2.5 → 3 (3)");
    EXPECT_EQ(UI_DroneLevelUpItem::Fill("{1}{0}", {"a", "b"}), "ba");
    EXPECT_EQ(UI_DroneLevelUpItem::Decimal(2.0f), "2");
    EXPECT_EQ(UI_DroneLevelUpItem::Decimal(2.5f), "2.5");
    // 4.7 has no exact float. Widened to double it is about 4.6999998, so this fails if the digits
    // are taken from the widened value.
    EXPECT_EQ(UI_DroneLevelUpItem::Decimal(4.7f), "4.7");
    EXPECT_EQ(UI_DroneLevelUpItem::Decimal(6), "6");
}

TEST_F(DroneWindow, LinesShowTheLevelTheValuesNowAndNextAndThePriceOfTheCurrentRow) {
    // The two lines start one level apart, so a line that read the other one's level would show
    // the wrong number.
    UI_DroneLevelUp* w = StartAndOpen(R"({"DroneSpeedLevel": 0, "DroneCountLevel": 1})");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->items.size(), 2u);
    EXPECT_EQ(Line(*w, kSpeed).levelType, 0);
    EXPECT_EQ(Line(*w, kCount).levelType, 1);
    EXPECT_EQ(Des(*w, kSpeed), "speed Lv1: 2>2.5");
    EXPECT_EQ(Line(*w, kSpeed).levelUpCostText->text, "100");
    EXPECT_EQ(Des(*w, kCount), "count Lv2: 2>3");
    // Count row 0 costs 100 and row 1 costs 150, so 100 here would mean that the row was read one
    // too low.
    EXPECT_EQ(Line(*w, kCount).levelUpCost, 150) << "the price is read from the current level's row";
    for (size_t i : {kSpeed, kCount}) {
        EXPECT_TRUE(Shown(Line(*w, i).levelUpButton));
        EXPECT_TRUE(Shown(Line(*w, i).freeLevelUpButton));
        EXPECT_FALSE(Shown(Line(*w, i).levelMaxGroup));
    }
}

TEST_F(DroneWindow, TheHighestLevelHidesBothButtonsAndShowsTheMaxText) {
    // Record level 2 is the last count level, while speed at level 1 still has a next value to
    // show.
    UI_DroneLevelUp* w = StartAndOpen(R"({"DroneSpeedLevel": 1, "DroneCountLevel": 2})");
    ASSERT_NE(w, nullptr);
    UI_DroneLevelUpItem& count = Line(*w, kCount);
    EXPECT_FALSE(Shown(count.levelUpButton));
    EXPECT_FALSE(Shown(count.freeLevelUpButton));
    EXPECT_TRUE(Shown(count.levelMaxGroup));
    EXPECT_EQ(count.levelDesText->text, "count Lv3: 3 max") << "the stat keeps its name";
    // The line keeps the unfilled format beside the finished text. At the highest level it has
    // places for the level and one value only, as there is no next value: they are filled with 3
    // and 3.
    EXPECT_EQ(count.strFormat, "count Lv{0}: {1} max");
    EXPECT_EQ(Des(*w, kSpeed), "speed Lv2: 2.5>3") << "the other line goes on";
}

TEST_F(DroneWindow, PayingWithGoldRaisesTheLevelChargesAndSendsTheBuildingEvent) {
    // An empty building record still means an owned building, with both levels at 0. A building
    // that is not owned has no entry at all.
    UI_DroneLevelUp* w = StartAndOpen(R"({})");
    ASSERT_NE(w, nullptr);
    // 20 more than the price of 100, so the 20 left over shows that the price was taken and not
    // the whole balance.
    game.Hold(120, 0, 0);
    ASSERT_TRUE(game.Tap(Line(*w, kSpeed).levelUpButton));
    EXPECT_EQ(Record().DroneSpeedLevel, 1);
    EXPECT_EQ(game.Gold(), 20);
    EXPECT_EQ(Des(*w, kSpeed), "speed Lv2: 2.5>3");
    EXPECT_EQ(Line(*w, kSpeed).levelUpCost, 200);
    // The number is the new level counted from one: record level 1 is sent as 2.
    EXPECT_EQ(game.analytics.events.back(), "Building_0_Rate_2");
    EXPECT_EQ(Offer(), nullptr);

    game.Hold(500, 0, 0);
    ASSERT_TRUE(game.Tap(Line(*w, kCount).levelUpButton));
    EXPECT_EQ(Record().DroneCountLevel, 1);
    EXPECT_EQ(game.Gold(), 400);
    // The event name is compared whole, so its spelling "Amout" has to stay the same in the window
    // and here.
    EXPECT_EQ(game.analytics.events.back(), "Building_0_Amout_2");
    // The same button is tapped again without reopening, so the line must have taken over its new
    // price: 400 less 150 leaves 250, while the old price of 100 would leave 300.
    ASSERT_TRUE(game.Tap(Line(*w, kCount).levelUpButton));
    EXPECT_EQ(game.Gold(), 250);
    EXPECT_EQ(game.analytics.events.back(), "Building_0_Amout_3");
    EXPECT_TRUE(Shown(Line(*w, kCount).levelMaxGroup)) << "the last level reached";
    EXPECT_FALSE(game.analytics.Any("ad_robot_upgrade"));
}

TEST_F(DroneWindow, GoldOfExactlyThePriceBuysTheLevelAndOpensNoOffer) {
    UI_DroneLevelUp* w = StartAndOpen(R"({})");
    ASSERT_NE(w, nullptr);
    // The edge of the comparison: 100 gold against a price of 100 must count as enough.
    game.Hold(100, 0, 0);  // the speed line's price
    ASSERT_TRUE(game.Tap(Line(*w, kSpeed).levelUpButton));
    // The frames give a wrongly opened offer time to appear. Without them the null check below
    // could pass too early.
    game.g.RunFrames(2);
    EXPECT_EQ(Record().DroneSpeedLevel, 1);
    EXPECT_EQ(game.Gold(), 0);
    EXPECT_EQ(Offer(), nullptr) << "the advert offer is only for gold short of the price";
    EXPECT_EQ(game.analytics.events.back(), "Building_0_Rate_2");
}

TEST_F(DroneWindow, ShortOfGoldTheOfferOpensBackingOutChangesNothing) {
    UI_DroneLevelUp* w = StartAndOpen(R"({})");
    ASSERT_NE(w, nullptr);
    game.Hold(80, 0, 0);
    ASSERT_TRUE(game.Tap(Line(*w, kSpeed).levelUpButton));
    game.g.RunFrames(2);
    UI_DroneFreeLevelUp* offer = Offer();
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(static_cast<bool>(offer->callBack)) << "the opener hands it the level-up";
    EXPECT_EQ(Record().DroneSpeedLevel, 0);
    EXPECT_EQ(game.Gold(), 80);

    // Backing out has to close the offer without running the callback it was handed.
    ASSERT_TRUE(game.Tap(offer->backButton));
    EXPECT_EQ(Offer(), nullptr);
    EXPECT_EQ(Record().DroneSpeedLevel, 0);
    EXPECT_EQ(game.Gold(), 80);
    EXPECT_TRUE(game.adverts.shown.empty());
    EXPECT_FALSE(game.analytics.Any("ad_"));
    EXPECT_FALSE(game.analytics.Any("Building_0_"));
    // The offer lies over the upgrade window, which stays open the whole time.
    EXPECT_TRUE(w->isOpening);
}

TEST_F(DroneWindow, TheOfferGrantsTheLevelWithoutGoldOnlyAfterTheReward) {
    UI_DroneLevelUp* w = StartAndOpen(R"({})");
    ASSERT_NE(w, nullptr);
    game.Hold(80, 0, 0);
    ASSERT_TRUE(game.Tap(Line(*w, kCount).levelUpButton));
    game.g.RunFrames(2);
    UI_DroneFreeLevelUp* offer = Offer();
    ASSERT_NE(offer, nullptr);

    ASSERT_TRUE(game.Tap(offer->continueButton));
    ASSERT_EQ(game.adverts.shown.size(), 1u);
    EXPECT_EQ(Record().DroneCountLevel, 0) << "nothing before the advert's reward";
    // Skip ends the advert without a reward. The offer must keep its callback through this,
    // because the second try below still needs it.
    game.adverts.Skip();
    EXPECT_EQ(Record().DroneCountLevel, 0) << "an advert closed early grants nothing";
    EXPECT_NE(Offer(), nullptr);

    ASSERT_TRUE(game.Tap(offer->continueButton));
    game.adverts.Reward();
    EXPECT_EQ(Record().DroneCountLevel, 1);
    // The 80 gold would not have covered the price of 100, and none of it is taken.
    EXPECT_EQ(game.Gold(), 80);
    EXPECT_EQ(Des(*w, kCount), "count Lv2: 2>3") << "the upgrade window shows the new level";
    EXPECT_EQ(Offer(), nullptr);
    // Two adverts were started but one was skipped, so a single event shows that the reward is
    // counted and not the showing.
    EXPECT_EQ(game.analytics.Count("ad_coin"), 1);
    EXPECT_FALSE(game.analytics.Any("ad_robot_upgrade"));
    EXPECT_FALSE(game.analytics.Any("Building_0_"));
    // The callback is dropped once used, so a later reward cannot raise the level a second time.
    EXPECT_FALSE(static_cast<bool>(offer->callBack)) << "granted once";
}

TEST_F(DroneWindow, TheAdvertButtonLevelsUpForFreeAfterTheReward) {
    UI_DroneLevelUp* w = StartAndOpen(R"({})");
    ASSERT_NE(w, nullptr);
    // With no gold at all, the level can come from the advert's reward alone.
    game.Hold(0, 0, 0);
    ASSERT_TRUE(game.Tap(Line(*w, kCount).freeLevelUpButton));
    ASSERT_EQ(game.adverts.shown.size(), 1u);
    EXPECT_EQ(Record().DroneCountLevel, 0);
    game.adverts.Reward();
    EXPECT_EQ(Record().DroneCountLevel, 1);
    EXPECT_EQ(game.Gold(), 0);
    EXPECT_EQ(game.analytics.events.back(), "ad_robot_upgrade_amout_2");
    EXPECT_EQ(Offer(), nullptr) << "a free level-up needs no offer";

    // The second line is tried as well, to show that the reward raises the line whose button was
    // tapped and sends that line's event name.
    ASSERT_TRUE(game.Tap(Line(*w, kSpeed).freeLevelUpButton));
    game.adverts.Reward();
    EXPECT_EQ(Record().DroneSpeedLevel, 1);
    EXPECT_EQ(game.analytics.events.back(), "ad_robot_upgrade_rate_2");
}

TEST_F(DroneWindow, WithoutAReadyAdvertTheFreeButtonGrantsNothing) {
    UI_DroneLevelUp* w = StartAndOpen(R"({})");
    ASSERT_NE(w, nullptr);
    game.adverts.ready = false;
    ASSERT_TRUE(game.Tap(Line(*w, kSpeed).freeLevelUpButton));
    // The toast window loads when its first text arrives, so frames have to pass before the text
    // can be read.
    game.g.RunFrames(2);
    EXPECT_EQ(game.Toast(), "没有视频");
    EXPECT_EQ(Record().DroneSpeedLevel, 0);
    EXPECT_FALSE(game.analytics.Any("ad_robot_upgrade"));
}

TEST_F(DroneWindow, ALevelPricedZeroIsRaisedWithoutGoldAsAFreeOne) {
    // The arguments turn the free button off and choose building 2, whose first speed row costs 0.
    // The level-up therefore has to come from the gold button.
    UI_DroneLevelUp* w = StartAndOpen(R"({})", 0, 1, 2);
    ASSERT_NE(w, nullptr);
    game.Hold(5, 0, 0);
    EXPECT_EQ(Line(*w, kSpeed).levelUpCostText->text, "0");
    ASSERT_TRUE(game.Tap(Line(*w, kSpeed).levelUpButton));
    EXPECT_EQ(Record(2).DroneSpeedLevel, 1);
    EXPECT_EQ(game.Gold(), 5);
    // A price of 0 is what makes a level-up count as free: the gold button was tapped, yet the
    // event is the advert one and not Building_2_Rate_2.
    EXPECT_EQ(game.analytics.events.back(), "ad_robot_upgrade_rate_2");
    EXPECT_EQ(Offer(), nullptr);
}

TEST(DroneWindowSwitches, RemoteSwitchesHideTheFreeButtonAndTheVideoMark) {
    struct Case {
        int droneAD, adJili;
        bool freeButton, videoMark;
    };
    // The first two cases turn off one switch each. The third shows that values other than 0, here
    // -1 and 3, count as on.
    for (const Case& c : {Case{0, 1, false, true}, Case{1, 0, true, false}, Case{-1, 3, true, true}}) {
        // A new game for each case, so the text area starts from its shipped place and not from
        // where the case before left it.
        ProductionWindowGame fresh;
        ASSERT_TRUE(fresh.Start(R"({"0": {}})"));
        fresh.bms->bmsConfig.DroneAD = c.droneAD;
        fresh.bms->bmsConfig.ADjili = c.adJili;
        UI_DroneLevelUp* w = fresh.Open<UI_DroneLevelUp>([](UI_DroneLevelUp& d) { d.SetBuildingID(0); });
        ASSERT_NE(w, nullptr);
        for (size_t i : {kSpeed, kCount}) {
            UI_DroneLevelUpItem& line = *w->items.at(i).Get();
            EXPECT_EQ(Shown(line.freeLevelUpButton), c.freeButton) << "DroneAD " << c.droneAD;
            // ActiveSelf reads the mark's own flag, so the first case expects true although the
            // free button is hidden.
            EXPECT_EQ(line.videoIconObject->ActiveSelf(), c.videoMark) << "ADjili " << c.adJili;
            // The shipped text area is 280 wide at x 0: beside the mark it is 30 narrower, 15 right.
            EXPECT_FLOAT_EQ(line.videoTextRect->sizeDelta.x, c.videoMark ? 250 : 280);
            EXPECT_FLOAT_EQ(line.videoTextRect->anchoredPosition.x, c.videoMark ? 15 : 0);
        }
    }
}

TEST_F(DroneWindow, ReopeningDoesNotMoveTheVideoTextAgain) {
    UI_DroneLevelUp* w = StartAndOpen(R"({})");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(game.Tap(w->closeButton));
    EXPECT_FALSE(w->isOpening);
    // Opening again gives the same window object, with its text area already moved. Shifting it
    // relative to where it stands would make it 220 wide at x 30 the second time.
    ASSERT_EQ(Reopen(), w);
    EXPECT_FLOAT_EQ(Line(*w, kSpeed).videoTextRect->sizeDelta.x, 250);
    EXPECT_FLOAT_EQ(Line(*w, kSpeed).videoTextRect->anchoredPosition.x, 15);
}

TEST_F(DroneWindow, ALockedBuildingIsNeverCharged) {
    ASSERT_TRUE(game.Start("{}"));
    UI_DroneLevelUp* w = Reopen(0);
    ASSERT_NE(w, nullptr);
    game.Hold(500, 0, 0);
    // Called directly with line type 0 and a price of 100, which 500 gold covers. Only the missing
    // building record can stop it, so the record has to be found before any gold is taken.
    w->ItemLevelUpOnClick(0, 100);
    EXPECT_EQ(game.Gold(), 500);
    EXPECT_FALSE(game.analytics.Any("Building_0_"));
    EXPECT_EQ(Offer(), nullptr);
}

// A window reopened for another building shows and raises that building's drones only.
TEST_F(DroneWindow, AWindowReopenedForAnotherBuildingRaisesThatOneOnly) {
    // The speed levels differ on purpose: the first row of building 0 costs 100 and the third of
    // building 1 costs 30. A window still on the old building would show 100 and find 30 gold too
    // little.
    ASSERT_TRUE(game.Start(R"({"0": {"DroneSpeedLevel": 0, "DroneCountLevel": 0},)"
                           R"( "1": {"DroneSpeedLevel": 2, "DroneCountLevel": 0}})"));
    UI_DroneLevelUp* w = Reopen(0);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(game.Tap(w->closeButton));
    w = Reopen(1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->buildingID, 1);
    EXPECT_EQ(Line(*w, kSpeed).levelUpCost, 30) << "building 1's third speed row";
    game.Hold(30, 0, 0);
    ASSERT_TRUE(game.Tap(Line(*w, kSpeed).levelUpButton));
    EXPECT_EQ(Record(1).DroneSpeedLevel, 3);
    EXPECT_EQ(Record(0).DroneSpeedLevel, 0) << "the building shown before is left alone";
    // Both numbers belong to the reopened window: building 1, and record level 3 counted from one
    // as 4.
    EXPECT_EQ(game.analytics.events.back(), "Building_1_Rate_4");
}
