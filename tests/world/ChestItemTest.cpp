// Chests in the world: pop-out, the countdown on the label and the end of life, opening only after
// the pop-out, the reward roll and its spill; falling fruit.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Log.h"
#include "engine/render/WorldText.h"
#include "framework/GameSettings.h"
#include "support/UserRecordAccess.h"
#include "world/ChestItem.h"
#include "world/DropItem.h"
#include "world/Fruit.h"
#include "world/WorldTestKit.h"

using world_test::WorldGame;

namespace {

// Spawns chests from the pool of a launched test world, drives them with simulated time and direct
// touch calls, then reads the label, the active flag and the drops left lying around. Kind builds
// a chest's data, Chest spawns it and Spilled gathers what it threw out. A test that wants a chest
// open must first let slightly more than one second pass, because a touch during the pop-out does
// not open it at once. The reward arithmetic is checked apart from opening, by handing RollReward
// a chosen draw and percentage.
class ChestItemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        w.WriteCommon(5, 30, 10, 30, 0);
        w.Launch();
    }
    static ChestData Kind(int type, std::vector<int> range, std::vector<int> values, std::vector<int> weights,
                          int existTime = 10) {
        ChestData d;
        d.type = type;
        d.weights = 30;
        d.mathRange = std::move(range);
        d.values = std::move(values);
        d.valueWeights = std::move(weights);
        // Derived from the weights so the two cannot disagree: {1, 1, 1} gives 3. The sum relies
        // on a fresh ChestData starting its total at 0.
        for (int v : d.valueWeights) d.valueTotalWeights += v;
        d.existTime = existTime;
        return d;
    }
    ChestItem& Chest(const ChestData& kind, engine::Vec2 at = {3, 3}) {
        ChestItem* chest = w.pools->OutChest(kind, at);
        EXPECT_NE(chest, nullptr);
        return *chest;
    }
    std::vector<int> Spilled() const {
        std::vector<int> out;
        for (DropItem* d : WorldGame::Active<DropItem>(w.pools->dropItemPool->Owner()))
            out.push_back(d->carryCount);
        // Largest first, so that expectations do not depend on the order in which the pool lists
        // its drops.
        std::sort(out.begin(), out.end(), std::greater<>());
        return out;
    }
    WorldGame w;
};

}  // namespace

TEST_F(ChestItemTest, CountsDownOnItsLabelAndVanishesAtTheTickAfterZero) {
    ChestItem& chest = Chest(Kind(0, {20, 50}, {0}, {1}, 10));
    EXPECT_EQ(chest.Owner().Tag(), "Chest");
    EXPECT_EQ(chest.timeText->text, "00:10");
    w.Seconds(1.02);
    EXPECT_EQ(chest.timeText->text, "00:09");
    // Ten ticks have passed at 10.02 s and the label reads zero, yet the chest is still there. The
    // eleventh tick, inside the next second, ends it.
    w.Seconds(9);
    EXPECT_EQ(chest.timeText->text, "00:00");
    EXPECT_TRUE(chest.Owner().ActiveSelf());
    w.Seconds(1);
    EXPECT_FALSE(chest.Owner().ActiveSelf());
    EXPECT_EQ(w.pools->chestPool->things.size(), 1u);
    // A chest that runs out of time gives no reward; only opening it spills anything.
    EXPECT_TRUE(Spilled().empty());
}

TEST_F(ChestItemTest, LifetimeZeroShowsZeroAndEndsAtTheFirstTick) {
    ChestItem& chest = Chest(Kind(0, {20, 50}, {0}, {1}, 0));
    EXPECT_EQ(chest.timeText->text, "00:00");
    // The first tick comes at 1 s: at 0.95 s the chest still stands, at 1.05 s it is gone.
    w.Seconds(0.95);
    EXPECT_TRUE(chest.Owner().ActiveSelf());
    w.Seconds(0.1);
    EXPECT_FALSE(chest.Owner().ActiveSelf());
}

TEST_F(ChestItemTest, OpensOnlyOnceItsPopOutHasFinished) {
    ChestItem& chest = Chest(Kind(0, {20, 20}, {1001}, {1}));
    // The pop-out's end point lies half a unit from the spawn point in whatever direction was
    // drawn, so only the distance can be checked.
    EXPECT_NEAR(engine::Vec3::Distance(chest.startForPosition, {3, 3, 0}), 0.5f, 1e-4);
    chest.PickChest();
    chest.LeaveChest();
    EXPECT_TRUE(chest.Owner().ActiveSelf());
    EXPECT_TRUE(Spilled().empty());
    w.Seconds(1.05);
    EXPECT_TRUE(chest.isWaited);
    EXPECT_TRUE(chest.Owner().ActiveSelf()) << "the touch ended during the pop-out";
    // No frame runs between this touch and the checks: once the pop-out is over, PickChest opens
    // the chest within the call itself.
    chest.PickChest();
    EXPECT_FALSE(chest.Owner().ActiveSelf());
    EXPECT_EQ(Spilled(), (std::vector<int>{1}));  // a goods item comes as one
}

TEST_F(ChestItemTest, ATouchThatLastsPastThePopOutOpensTheChestAtItsEnd) {
    // A chest popping out beside the player standing there gets no fresh touch: it opens as its
    // pop-out ends, while the player still touches it, and not when the touch has ended.
    struct Case {
        const char* what;
        bool touch, leave;
        bool openAtEnd;
    };
    const Case cases[] = {{"touched and stayed", true, false, true},
                          {"touched and left", true, true, false},
                          {"never touched", false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChestItem& chest = Chest(Kind(0, {20, 20}, {1001}, {1}));
        if (c.touch) chest.PickChest();
        w.Seconds(0.5);
        EXPECT_TRUE(chest.Owner().ActiveSelf()) << "never during the pop-out";
        if (c.leave) chest.LeaveChest();
        // Together with the 0.5 s above this makes 1.05 s, just past the end of the pop-out.
        w.Seconds(0.55);
        EXPECT_EQ(!chest.Owner().ActiveSelf(), c.openAtEnd);
        EXPECT_EQ(Spilled().size(), c.openAtEnd ? 1u : 0u);
        // The world is shared by all three cases. An unopened chest or a drop left active would be
        // counted by Spilled in the next case.
        if (chest.Owner().ActiveSelf()) chest.Disable();
        for (DropItem* d : WorldGame::Active<DropItem>(w.pools->dropItemPool->Owner()))
            d->Owner().SetActive(false);
    }
}

TEST_F(ChestItemTest, ResourceRewardIsAPercentageOfWhatThePlayerHolds) {
    ChestItem& chest = Chest(Kind(0, {20, 50}, {0}, {1}));
    struct Case {
        int gold, p, count;
    };
    // The division drops the fraction: 35% of 5 is 1.75 and gives 1, 20% of 3 is 0.6 and gives 0.
    const std::vector<Case> cases{{200, 35, 70}, {5, 35, 1}, {0, 50, 0}, {1000, 20, 200}, {3, 20, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.p) + "% of " + std::to_string(c.gold));
        // The same chest serves every case because the holding is read at the roll, not when the
        // chest is spawned.
        UserRecord(*w.user).resources[0] = c.gold;
        const ChestReward reward = chest.RollReward(0, c.p);
        // Holds even where the count is 0: the roll still names its item, so hasItem does not mean
        // that there is something to hand out.
        EXPECT_TRUE(reward.hasItem);
        EXPECT_EQ(reward.item.ID, 0);
        EXPECT_EQ(reward.count, c.count);
    }
}

TEST_F(ChestItemTest, AtAHugeHoldingTheRewardIsItsPercentageOfTheCeilingOnly) {
    // Without a ceiling a reward of a percentage of the gold held grows the gold with itself: a
    // player who keeps playing doubles it every few chests, up to the integer's end.
    w.gameServices->commonData.ChestResource = 50;
    ChestData kind = Kind(0, {4, 12}, {0}, {1});
    // Taken from the default settings rather than written as a number, so the cases below follow
    // the ceiling when it is changed there.
    kind.heldCeiling = GameSettings{}.chestHeldCeiling;
    ChestItem& chest = Chest(kind);
    struct Case {
        int gold, p, count;
    };
    const int ceiling = kind.heldCeiling;
    // The ceiling limits the held amount first and the 50 of ChestResource is added afterwards,
    // hence ceiling + 50 in the expected counts. Below the ceiling nothing is cut: (200 + 50) * 35
    // / 100 = 87. With INT_MAX held, adding the 50 before the limit would overflow an int.
    for (const Case& c : std::vector<Case>{{200, 35, (200 + 50) * 35 / 100},    // below it: the plain rule
                                           {ceiling, 10, (ceiling + 50) / 10},  // at it
                                           {ceiling + 1, 10, (ceiling + 50) / 10},  // just above
                                           {1700000000, 12, (ceiling + 50) * 12 / 100},
                                           {INT_MAX, 16, (ceiling + 50) * 16 / 100}}) {
        SCOPED_TRACE(std::to_string(c.p) + "% of " + std::to_string(c.gold));
        UserRecord(*w.user).resources[0] = c.gold;
        EXPECT_EQ(chest.RollReward(0, c.p).count, c.count);
    }
    // The chest opened at a huge holding spills the capped reward, not a share of the fortune.
    UserRecord(*w.user).resources[0] = 1700000000;
    // Equal ends pin the percentage to 12, so the total spilled by a real opening can be
    // predicted.
    ChestData fixed = Kind(0, {12, 12}, {0}, {1});
    fixed.heldCeiling = ceiling;
    ChestItem& open = Chest(fixed, {6, 3});
    w.Seconds(1.05);
    open.PickChest();
    int spilled = 0;
    // Only the sum matters here; how the reward is split into drops is left open.
    for (int n : Spilled()) spilled += n;
    EXPECT_EQ(spilled, (ceiling + 50) * 12 / 100);
}

TEST_F(ChestItemTest, ChestResourceOfCommonIsAddedToTheHeldAmount) {
    w.gameServices->commonData.ChestResource = 50;
    ChestItem& chest = Chest(Kind(0, {20, 50}, {1}, {1}));
    UserRecord(*w.user).resources[1] = 150;
    // (150 + 50) * 35 / 100 = 70. The chest's value is 1, so the holding is read from
    // resources[1].
    EXPECT_EQ(chest.RollReward(0, 35).count, 70);
}

TEST_F(ChestItemTest, ItemDrawTakesTheFirstRunningSumReachingIt) {
    ChestItem& chest = Chest(Kind(0, {20, 50}, {1001, 1002, 1003}, {1, 1, 1}));
    // The running sums are 1, 2 and 3, and the first one not below the draw wins. Draws 0 and 1
    // both stop at the sum 1 and give 1001; draw 2 stops at the sum 2 and gives 1002.
    EXPECT_EQ(chest.RollReward(0, 20).item.ID, 1001);
    EXPECT_EQ(chest.RollReward(1, 20).item.ID, 1001);
    EXPECT_EQ(chest.RollReward(2, 20).item.ID, 1002);
    EXPECT_EQ(chest.RollReward(2, 20).count, 1);
}

TEST_F(ChestItemTest, FreeChestSpillsSeventyGoldAsTenDropsOfSeven) {
    UserRecord(*w.user).resources[0] = 200;
    ChestItem& chest = Chest(Kind(0, {35, 35}, {0}, {1}));
    w.Seconds(1.05);
    chest.PickChest();
    // 35% of 200 is 70, split evenly into ten drops of 7.
    EXPECT_EQ(Spilled(), std::vector<int>(10, 7));
    for (DropItem* d : WorldGame::Active<DropItem>(w.pools->dropItemPool->Owner())) {
        // Opening assigns no picker: the drops lie there until something picks them up.
        EXPECT_FALSE(d->isPickUp);
        EXPECT_EQ(d->itemConfig.ID, 0);
    }
}

TEST_F(ChestItemTest, AdvertChestSpillsNothingItsRewardGoesToItsWindow) {
    UserRecord(*w.user).resources[0] = 200;
    // Type 1 is the only difference from the free chest above, which spills 70 from the same gold
    // and range.
    ChestItem& chest = Chest(Kind(1, {35, 35}, {0}, {1}));
    w.Seconds(1.05);
    chest.PickChest();
    EXPECT_TRUE(Spilled().empty());
    EXPECT_FALSE(chest.Owner().ActiveSelf());
}

TEST_F(ChestItemTest, BrokenRangeIsReportedAndOpensWithoutACrash) {
    engine::LogCapture log;
    // The range has one number where two ends are expected. The error must be logged exactly once,
    // and the chest must still leave the world.
    ChestItem& chest = Chest(Kind(0, {35}, {0}, {1}));
    w.Seconds(1.05);
    chest.PickChest();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "mathRange"), 1);
    EXPECT_FALSE(chest.Owner().ActiveSelf());
}

TEST_F(ChestItemTest, FruitFallsToTheTreesHeightAndVanishes) {
    Fruit* fruit = w.pools->GetFruit({2, 5.5f, 0}, {2.2f, 4, 0}, engine::Sprite("world/props/Fruit_Peach"));
    ASSERT_NE(fruit, nullptr);
    EXPECT_EQ(fruit->spriteRenderer->sprite.ref, "world/props/Fruit_Peach");
    // The fall is the difference in height alone, 5.5 - 4 = 1.5. The target's x of 2.2 plays no
    // part, which is why x is still 2 at the end.
    EXPECT_FLOAT_EQ(fruit->moveDistance, 1.5f);
    w.Seconds(0.5);
    EXPECT_LT(fruit->transform().Position().y, 5.5f);
    EXPECT_GT(fruit->transform().Position().y, 4.0f);
    EXPECT_TRUE(fruit->Owner().ActiveSelf());
    // 1.02 s in all: the fall takes about a second, and the fruit is deactivated on reaching the
    // target height.
    w.Seconds(0.52);
    EXPECT_FALSE(fruit->Owner().ActiveSelf());
    EXPECT_NEAR(fruit->transform().Position().y, 4.0f, 1e-4);
    EXPECT_FLOAT_EQ(fruit->transform().Position().x, 2);
}
