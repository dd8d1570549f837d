// The backpack window on the shipped content: cells for every slot, the selection and the detail
// panel, selling and discarding through the confirmation, the upgrade with its cost, its toast and
// its limit, and slots holding data the window cannot show.
#include <gtest/gtest.h>

#include "ProductionWindowsKit.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/UserRecordAccess.h"
#include "tables/GameServices.h"
#include "ui/UI_PackItem.h"
#include "ui/UI_Packer.h"

using namespace production_ui_test;

namespace {

// Shipped prices: Apple (1301) 3 gold, Wheat (1001) 1, Minnow (1201) 2. Upgrades cost 50, 150,
// 400, 900 and 2000 gold and add four slots each, up to 28.
constexpr int kAppleItem = 1301;
constexpr int kWheatItem = 1001;
constexpr int kMinnow = 1201;

// Unlike the other windows' fixtures, this one launches its own list of services, because the
// window needs tables that are read when the game starts. The backpack is then written straight
// into the player's record.
class PackerWindow : public ::testing::Test {
  protected:
    PackerWindow() : game(true) {}

    /// Starts with `slots` in the backpack (the rest of the ten empty) and opens the window.
    UI_Packer* OpenWith(std::vector<UserItemData> slots, int gold = 0) {
        // The upgrade costs and slots come from the Common table of the game services.
        game.g.Launch({ui_test::Make<BMSServices>(), ui_test::Make<GameServices>(),
                       ui_test::Make<ItemServices>(), ui_test::Make<LanguageServices>(),
                       ui_test::Make<TaskServices>(), ui_test::Make<UserDataServices>(),
                       ui_test::Make<InputService>()});
        if (!game.g.game->RunUntilLoaded()) return nullptr;
        // The game is launched here and not through game.Start, so the user service has to be
        // fetched by hand. The record access below and Slots() both go through it.
        game.user = game.g.game->launcher->GetService<UserDataServices>();
        // The list is padded to ten slots, so `{}` means ten empty ones. A longer list would be
        // cut.
        slots.resize(10);
        // Written into the record directly, which also lets a test put in an unknown item or a
        // negative count. It must come before the window opens, as the first fill reads it.
        UserRecord(*game.user).userItemDatas = slots;
        game.Hold(gold, 0, 0);
        return game.Open<UI_Packer>([](UI_Packer&) {});
    }
    static UI_PackItem& Cell(UI_Packer& w, size_t i) { return *w.packerItems.at(i).Get(); }
    static bool Framed(UI_Packer& w, size_t i) { return Shown(Cell(w, i).selectGroup); }
    static bool Locked(UI_Packer& w, size_t i) { return Shown(Cell(w, i).mask); }
    static std::string CountLabel(UI_Packer& w, size_t i) { return Cell(w, i).countText->text; }
    // An icon counts as shown only with both a picture and some opacity, so a cell may hide it
    // either way.
    static bool Pictured(UI_Packer& w, size_t i) {
        const engine::Image& icon = *Cell(w, i).icon.Get();
        return icon.sprite && icon.color.a > 0;
    }
    // This is the live record and not a copy. An upgrade grows the vector, so do not keep a
    // reference to one of its slots across a tap.
    std::vector<UserItemData>& Slots() { return UserRecord(*game.user).userItemDatas; }

    ProductionWindowGame game;
};

}  // namespace

TEST_F(PackerWindow, OpensWithTheFirstSlotSelectedOneCellPerSlotAndLockedCellsBeyond) {
    // The first slot is left empty on purpose: index 0 is selected on opening, with nothing to
    // frame or describe.
    UI_Packer* w = OpenWith({{-1, 0}, {kAppleItem, 1}, {kWheatItem, 2}});
    ASSERT_NE(w, nullptr);
    // There may be more cells than slots. The loop below expects those from index 10 on to be
    // locked.
    ASSERT_GE(w->packerItems.size(), 10u);
    EXPECT_FALSE(Shown(w->itemDetailGroup)) << "the first slot is empty: no detail panel";
    EXPECT_FALSE(Framed(*w, 0)) << "and no frame";
    EXPECT_FALSE(Shown(w->confirmToSellWindow));
    EXPECT_FALSE(Pictured(*w, 0));
    EXPECT_TRUE(Pictured(*w, 1));
    EXPECT_EQ(CountLabel(*w, 1), "") << "a single unit shows no number";
    EXPECT_EQ(CountLabel(*w, 2), "2");
    for (size_t i = 0; i < w->packerItems.size(); ++i)
        EXPECT_EQ(Locked(*w, i), i >= 10) << "cell " << i << " against ten slots";
}

TEST_F(PackerWindow, TheNumberKeysPickTheFirstTenCells) {
    UI_Packer* w = OpenWith({{kAppleItem, 4}, {-1, 0}, {kMinnow, 2}});
    ASSERT_NE(w, nullptr);
    // A frame runs after the key goes down and another after it comes up, so the window sees each
    // press as one of its own.
    auto press = [&](engine::Key k) {
        game.g.front->input().PushKey(k, true);
        game.g.RunFrames(1);
        game.g.front->input().PushKey(k, false);
        game.g.RunFrames(1);
    };
    press(engine::Key::Num3);
    EXPECT_EQ(w->selectID, 2);
    EXPECT_EQ(w->itemNameText->text, "小银鱼");
    // Index 9 is an empty slot here, and the key selects it all the same.
    press(engine::Key::Num0);
    EXPECT_EQ(w->selectID, 9) << "0 is the tenth cell, as on a keyboard's row";
    press(engine::Key::Num1);
    EXPECT_EQ(w->selectID, 0);
}

TEST_F(PackerWindow, TappingACellWithAnItemShowsItsDetailAndAnEmptyOneChangesNothingElse) {
    UI_Packer* w = OpenWith({{kAppleItem, 4}, {-1, 0}, {kMinnow, 2}});
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(game.Tap(&Cell(*w, 2).Owner()));
    EXPECT_EQ(w->selectID, 2);
    EXPECT_TRUE(Framed(*w, 2));
    EXPECT_FALSE(Framed(*w, 0));
    ASSERT_TRUE(Shown(w->itemDetailGroup));
    EXPECT_EQ(w->itemNameText->text, "小银鱼");
    EXPECT_EQ(w->itemDetailText->text, "一条小小的银鱼。");
    // The label gives the worth of the whole stack and not the price of one: 2 times 2 is 4.
    EXPECT_EQ(w->sellText->text, "x4") << "2 units at 2 gold";
    EXPECT_TRUE(w->itemIcon->sprite);

    // An empty cell takes the selection but leaves the frame and the panel as they were.
    ASSERT_TRUE(game.Tap(&Cell(*w, 1).Owner()));
    EXPECT_EQ(w->selectID, 1);
    EXPECT_TRUE(Framed(*w, 2));
    EXPECT_TRUE(Shown(w->itemDetailGroup));
    EXPECT_EQ(w->itemNameText->text, "小银鱼");

    // Selling now only changes the continue label, and continuing sells nothing.
    ASSERT_TRUE(game.Tap(w->sellButton));
    EXPECT_TRUE(Shown(w->confirmToSellWindow));
    EXPECT_EQ(w->confirmToContinueText->text, "出售");
    EXPECT_EQ(w->confirmDesText->text, "");
    ASSERT_TRUE(game.Tap(w->confirmToContinueButton));
    EXPECT_FALSE(Shown(w->confirmToSellWindow));
    EXPECT_EQ(game.Gold(), 0);
    // The panel still shows slot 2 while selectID is 1. A sale that went by the panel would take
    // the Minnows, and one that fell back to the first slot would take the Apples.
    EXPECT_EQ(Slots()[2].id, kMinnow);
    EXPECT_EQ(Slots()[0].id, kAppleItem);
}

TEST_F(PackerWindow, SellingAsksFirstThenPaysTheWholeStackAndEmptiesTheSlot) {
    UI_Packer* w = OpenWith({{kAppleItem, 4}, {kWheatItem, 1}}, 10);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(Shown(w->itemDetailGroup));
    EXPECT_EQ(w->sellText->text, "x16");

    ASSERT_TRUE(game.Tap(w->sellButton));
    ASSERT_TRUE(Shown(w->confirmToSellWindow));
    EXPECT_EQ(w->confirmDesText->text, "确定要出售苹果吗？");
    EXPECT_EQ(w->confirmGoldText->text, "x16");
    EXPECT_TRUE(Shown(w->confirmGoldIconObject));
    EXPECT_EQ(w->confirmToContinueText->text, "出售");
    EXPECT_EQ(game.Gold(), 10) << "nothing is sold before the answer";

    // Cancelling keeps everything.
    ASSERT_TRUE(game.Tap(w->cancelToContinueButton));
    EXPECT_FALSE(Shown(w->confirmToSellWindow));
    EXPECT_EQ(Slots()[0].count, 4);

    // Cancelling dropped the first request, so the sale has to be asked for again before it can be
    // confirmed.
    ASSERT_TRUE(game.Tap(w->sellButton));
    ASSERT_TRUE(game.Tap(w->confirmToContinueButton));
    // 10 gold held and 16 for the stack. The price is paid once, although the question was asked
    // twice.
    EXPECT_EQ(game.Gold(), 26) << "4 apples at 4 gold";
    EXPECT_FALSE(Slots()[0].HasItem());
    EXPECT_EQ(Slots()[1].id, kWheatItem) << "the other slots are kept";
    EXPECT_EQ(w->selectID, 0) << "the index stays selected";
    EXPECT_FALSE(Shown(w->itemDetailGroup)) << "its slot is empty now";
    EXPECT_FALSE(Framed(*w, 0));
    EXPECT_FALSE(Pictured(*w, 0));
    EXPECT_FALSE(Shown(w->confirmToSellWindow));
}

TEST_F(PackerWindow, DiscardingAsksWithoutAPriceAndEmptiesTheSlotForNothing) {
    UI_Packer* w = OpenWith({{kAppleItem, 4}}, 10);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(game.Tap(w->discardButton));
    EXPECT_EQ(w->confirmDesText->text, "确定要丢弃苹果吗？");
    // Selling and discarding share one confirmation panel, so discarding has to leave the price
    // empty and hide the coin beside it.
    EXPECT_EQ(w->confirmGoldText->text, "");
    EXPECT_FALSE(Shown(w->confirmGoldIconObject));
    EXPECT_EQ(w->confirmToContinueText->text, "丢弃");
    ASSERT_TRUE(game.Tap(w->confirmToContinueButton));
    EXPECT_EQ(game.Gold(), 10);
    EXPECT_FALSE(Slots()[0].HasItem());
}

TEST_F(PackerWindow, UpgradesCostGoldUpToTheLimitWithTheToastWhenShortAndNewCellsForNewSlots) {
    // One gold short of the first upgrade's 50.
    UI_Packer* w = OpenWith({}, 49);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->packerLevelUpCostText->text, "x50");
    EXPECT_EQ(w->packerLevelUpDesText->text, "扩容");
    EXPECT_TRUE(Shown(w->packerLevelUpTextGroup));

    ASSERT_TRUE(game.Tap(w->packerLevelUpButton));
    game.g.RunFrames(2);
    EXPECT_EQ(game.Toast(), "金币不够，先去卖点东西吧");
    EXPECT_EQ(game.Gold(), 49);
    EXPECT_EQ(Slots().size(), 10u);

    // Enough for every upgrade: 10 -> 14 -> 18 -> 22 -> 26 -> 28 slots.
    game.Hold(50 + 150 + 400 + 900 + 2000 + 7, 0, 0);
    // Each pair holds the slot count after a tap and the cost then shown for the next one. The
    // last step adds two slots and not four, because 26 + 4 would pass the limit of 28.
    const std::vector<std::pair<size_t, const char*>> steps = {
        {14, "x150"}, {18, "x400"}, {22, "x900"}, {26, "x2000"}, {28, ""}};
    for (const auto& [slots, nextCost] : steps) {
        ASSERT_TRUE(game.Tap(w->packerLevelUpButton));
        EXPECT_EQ(Slots().size(), slots);
        EXPECT_EQ(w->packerLevelUpCostText->text, nextCost);
        EXPECT_GE(w->packerItems.size(), slots) << "a cell for every slot";
        for (size_t i = 0; i < slots; ++i) EXPECT_FALSE(Locked(*w, i)) << "cell " << i << " of " << slots;
    }
    // The costs add up to 3500 of the 3507 gold held, so 7 left means that each was charged once.
    EXPECT_EQ(game.Gold(), 7);
    EXPECT_EQ(w->packerLevelUpDesText->text, "背包已经最大啦");
    // The text is centred at the limit, where the cost group beside it is hidden.
    EXPECT_EQ(w->packerLevelUpDesText->alignment, engine::TextAlign::MiddleCenter);
    EXPECT_FALSE(Shown(w->packerLevelUpTextGroup));

    // At the limit the button does nothing, not even the toast.
    game.Hold(5000, 0, 0);
    game.g.RunFrames(200);
    // 5000 gold would cover even the dearest upgrade, so only the limit can be what stops this
    // tap.
    ASSERT_TRUE(game.Tap(w->packerLevelUpButton));
    EXPECT_EQ(game.Gold(), 5000);
    EXPECT_EQ(Slots().size(), 28u);
}

TEST_F(PackerWindow, AFullBackpackUpgradedGetsEmptySlotsItsItemsKept) {
    std::vector<UserItemData> full(10, UserItemData{kWheatItem, 3});
    // Exactly the price of the first upgrade, which must be enough and leave 0.
    UI_Packer* w = OpenWith(full, 50);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(game.Tap(w->packerLevelUpButton));
    ASSERT_EQ(Slots().size(), 14u);
    for (size_t i = 0; i < 14; ++i) {
        // The new slots are added behind the old ones: 0 to 9 keep their wheat, and 10 to 13 are
        // empty.
        EXPECT_EQ(Slots()[i].HasItem(), i < 10) << "slot " << i;
        EXPECT_EQ(Pictured(*w, i), i < 10) << "cell " << i;
        EXPECT_FALSE(Locked(*w, i));
    }
    EXPECT_EQ(game.Gold(), 0);
}

TEST_F(PackerWindow, ASlotWithAnUnknownItemOrANegativeCountShowsEmptyWithOneErrorAndSellsNothing) {
    // The capture starts before the window opens, so reports from the first fill are counted too.
    engine::LogCapture log;
    UI_Packer* w = OpenWith({{kAppleItem, 2}, {9999, 5}, {kMinnow, -3}}, 10);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Pictured(*w, 0)) << "the rest of the backpack is shown";
    for (size_t bad : {1u, 2u}) {
        EXPECT_FALSE(Pictured(*w, bad)) << "slot " << bad;
        EXPECT_EQ(CountLabel(*w, bad), "") << "slot " << bad;
    }
    // Refreshes do not repeat the report: emptying the empty last slot publishes a change.
    game.user->SubItemOnIndex(9);
    game.user->SubItemOnIndex(9);
    // The space after the number keeps "slot 1" from also matching a slot such as 10.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "backpack slot 1 "), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "backpack slot 2 "), 1);

    for (size_t bad : {1u, 2u}) {
        ASSERT_TRUE(game.Tap(&Cell(*w, bad).Owner()));
        EXPECT_FALSE(Framed(*w, bad));
        ASSERT_TRUE(game.Tap(w->sellButton));
        ASSERT_TRUE(game.Tap(w->confirmToContinueButton));
        // Slot 2 holds -3 of an item worth 2. Paying it out as a stack would take 6 gold away, so
        // the unchanged 10 covers that case as well.
        EXPECT_EQ(game.Gold(), 10) << "nothing sold from slot " << bad;
    }
    EXPECT_EQ(Slots()[1].id, 9999) << "the record is left as it is";
    EXPECT_EQ(Slots()[2].count, -3);
    // The good slot is checked too: a sale refused for a bad slot must not fall on another one.
    EXPECT_EQ(Slots()[0].count, 2);
}
