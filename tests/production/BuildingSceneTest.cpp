// Buildings in the scene: the locked and unlocked look, the stock display and its frame, pouring
// the stock out, and the buildings the manager knows.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "production/ProductionTestKit.h"
#include "support/UserRecordAccess.h"

using namespace production_test;

namespace {

// Holds plain pointers into the live scene, so one Display taken before a change can be asked
// again after it. Visibility is read through the hierarchy: a frame or row under a hidden parent
// counts as hidden even if it is active itself.
struct Display {
    BuildingGoodsRoot* root;
    engine::SpriteRenderer* frame;
    bool FrameShown() const { return frame->Owner().ActiveInHierarchy(); }
    int RowsShown() const {
        int n = 0;
        for (auto& row : root->rows) n += row->ActiveInHierarchy() ? 1 : 0;
        return n;
    }
};

// Without a goods root both pointers are null, and FrameShown and RowsShown would then dereference
// null. Use it for buildings built with a display.
Display DisplayOf(Building& b) {
    BuildingGoodsRoot* root = b.buildingGoodsRoot.Get();
    return {root, root ? root->frame.Get() : nullptr};
}

}  // namespace

TEST(BuildingScene, FirstStartShowsEveryBuildingLockedWithNothingInStock) {
    ProductionGame g;
    Building_Farm* farm = nullptr;
    Building_Pasture* pasture = nullptr;
    g.Launch([&](ProductionGame& w) {
        farm = &w.Farm(0, {4, 4}, {});
        pasture = &w.Pasture(1, {10, 4}, {"Livestock_Hen"});
    });
    EXPECT_EQ(g.game.store.Get(BuildingServices::kBuildingDataKey).value_or(""), "{}");
    for (Building* b : std::vector<Building*>{farm, pasture}) {
        EXPECT_EQ(b->buildingRenderer->sprite, b->lockSprite) << b->Owner().Name();
        ASSERT_TRUE(b->lockRoot);
        EXPECT_TRUE(b->lockRoot->ActiveSelf()) << b->Owner().Name();
        EXPECT_EQ(b->buildingData, nullptr);
        EXPECT_EQ(b->maxDroneCount, 0);
        EXPECT_FALSE(DisplayOf(*b).FrameShown());
    }
    EXPECT_TRUE(pasture->animals.empty());
    // Time has to pass here: the check before it only shows that no livestock was made at the
    // start, this one that none arrives later.
    g.Seconds(12);
    EXPECT_TRUE(pasture->animals.empty()) << "a locked pasture keeps no livestock";
    EXPECT_TRUE(g.ActiveDrones().empty());
    EXPECT_EQ(g.buildingManager->GetBuilding(0), farm);
    EXPECT_EQ(g.buildingManager->GetBuilding(1), pasture);
    EXPECT_EQ(g.buildingManager->GetAllBuilding().size(), 2u);
}

TEST(BuildingScene, UnlockingAtRunTimeSwitchesTheLookAndStartsTheDrones) {
    ProductionGame g;
    Building_Farm* farm = nullptr;
    ProductionArea_Farm* plot = nullptr;
    g.Launch([&](ProductionGame& w) {
        plot = &w.Plot(0, kCrop60, {6, 2});
        farm = &w.Farm(0, {4, 4}, {plot});
    });
    // Set after the launch, straight into the live record. UnLockBuilding checks and charges the
    // cost itself, so without enough resources it would leave the building locked.
    UserRecord(*g.user).resources = {1000, 1000, 1000};
    g.buildings->UnLockBuilding(0);
    EXPECT_EQ(farm->buildingRenderer->sprite, farm->unlockSprite);
    EXPECT_FALSE(farm->lockRoot->ActiveSelf());
    // The service already has a record for building 0 here, but the building's own pointer is
    // still null. Code that runs on the unlock must not count on that pointer.
    EXPECT_EQ(farm->buildingData, nullptr) << "the cached record waits for the next refresh";
    EXPECT_GE(farm->maxDroneCount, 1)
        << "a farm unlocked while playing must send drones before the next start";
    // No frame has run since the unlock, so the drone must have been sent from within
    // UnLockBuilding's own call.
    EXPECT_EQ(g.ActiveDrones().size(), 1u) << "the dispatch pass runs at once on unlock";
    EXPECT_TRUE(plot->IsDroneWorking());
}

// The building manager answers the unlock with the opening's confetti over the roof, so the
// unlock window reaches the building through the service alone.
TEST(BuildingScene, AnUnlockIsCelebratedOverTheBuilding) {
    ProductionGame g;
    Building_Farm* farm = nullptr;
    g.Launch([&](ProductionGame& w) { farm = &w.Farm(0, {4, 4}, {}); });
    // Checked first because the lambda below goes through this reference without testing it.
    ASSERT_NE(farm->celebration.Get(), nullptr);
    auto playing = [&] {
        for (engine::ParticleEmitter* e :
             farm->celebration->GetComponentsInChildren<engine::ParticleEmitter>())
            if (e->IsPlaying()) return true;
        return false;
    };
    // Must be false before the unlock, or confetti that plays from the start would pass the last
    // check.
    EXPECT_FALSE(playing());
    UserRecord(*g.user).resources = {1000, 1000, 1000};
    g.buildings->UnLockBuilding(0);
    // Tells a refused unlock apart from an unlock that was not celebrated.
    ASSERT_TRUE(g.buildings->BuildingIsUnLock(0));
    EXPECT_TRUE(playing());
}

TEST(BuildingScene, DuplicateIdsAreInitialisedButOnlyTheFirstRegistered) {
    ProductionGame g;
    // Capturing starts before the launch, because the duplicate is reported while the buildings
    // are being registered.
    engine::LogCapture log;
    Building_Farm* first = nullptr;
    Building_Farm* second = nullptr;
    g.Launch([&](ProductionGame& w) {
        first = &w.Farm(0, {4, 4}, {});
        second = &w.Farm(0, {8, 4}, {});
    });
    EXPECT_TRUE(log.Contains("地图中有重复的建筑ID: 0"));
    EXPECT_EQ(g.buildingManager->GetBuilding(0), first);
    EXPECT_EQ(second->buildingRenderer->sprite, second->lockSprite) << "initialised all the same";
    // This lookup of an unknown id also produces the message checked on the next line, so the two
    // keep their order.
    EXPECT_EQ(g.buildingManager->GetBuilding(7), nullptr);
    EXPECT_TRUE(log.Contains("没有获取到相应的建筑: 7"));
}

TEST(BuildingStockDisplay, RowsShowIconsAndCountsAndTheFrameFollowsTheEntries) {
    // The template's display: four rows, frameTotalHeight 2 (0.5 a row), frameStartHeight 0.5.
    struct Case {
        int entries;
        bool shown;
        float height;
        int rows;
    };
    // Each entry adds half a unit, with 0.1 on top at two and three entries: 2 * 0.5 + 0.1 = 1.1.
    // The frame follows the entries and not the rows, so six entries give 3.0 although only four
    // rows can show.
    const std::vector<Case> cases{
        {0, false, 0, 0},   {1, true, 0.5f, 1}, {2, true, 1.1f, 2},
        {3, true, 1.6f, 3}, {4, true, 2.0f, 4}, {6, true, 3.0f, 4},
    };
    // Six different items, since goods of the same item stack into one entry. The counts 10, 11,
    // 12 and so on make a row in the wrong place visible.
    const int itemIDs[] = {1001, 1002, 1003, 1004, 1101, 1102};
    for (const Case& c : cases) {
        ProductionGame g;
        // Building 0 is stored as unlocked before the launch, because a locked building ignores
        // the goods added below.
        g.Store(BuildingServices::kBuildingDataKey, Unlocked({0}));
        Building_Farm* farm = nullptr;
        g.Launch([&](ProductionGame& w) { farm = &w.Farm(0, {4, 4}, {}); });
        for (int i = 0; i < c.entries; ++i) g.buildings->AddGoodsToBuilding(0, itemIDs[i], 10 + i);
        // Adding goods through the service is not relied on to redraw the rows, so the refresh is
        // asked for here.
        farm->UpdateGoodsInfo();
        Display d = DisplayOf(*farm);
        ASSERT_EQ(d.root->rows.size(), 4u);
        // The template's total height shared among its rows: 2 / 4 = 0.5.
        EXPECT_FLOAT_EQ(d.root->onceHeight, 0.5f);
        EXPECT_EQ(d.FrameShown(), c.shown) << c.entries << " entries";
        if (c.shown) {
            EXPECT_NEAR(d.frame->size.y, c.height, 1e-5f) << c.entries << " entries";
            EXPECT_FLOAT_EQ(d.frame->size.x, 1.5f) << "the drawn width stays";
            // The Top piece has to move with the frame's height, or it would float above or cut
            // through the rows.
            EXPECT_NEAR(d.frame->Owner().Find("Top")->transform().LocalPosition().y, c.height, 1e-5f);
        }
        EXPECT_EQ(d.RowsShown(), c.rows) << c.entries << " entries";
        // Runs over the rows and not the entries: with six entries the last two have no row, and
        // the first four stay on show.
        for (int i = 0; i < c.rows; ++i) {
            EXPECT_EQ(d.root->goodsCountTexts[i]->text, "x" + std::to_string(10 + i));
            const ItemSprite* picture = g.items->GetItemSprite(g.Item(itemIDs[i]).SpriteIndex);
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(d.root->icons[i]->sprite.ref, picture->path);
        }
    }
}

TEST(BuildingStockDisplay, StartsFromTheSavedStockAndEmptiesWithIt) {
    ProductionGame g;
    g.Store(BuildingServices::kBuildingDataKey, R"({"0":{"GoodsDatas":[{"ItemID":1001,"Count":12}]}})");
    Building_Farm* farm = nullptr;
    // UpdateGoodsInfo is not called before the first checks, so the start itself must fill the
    // display from the saved stock.
    g.Launch([&](ProductionGame& w) { farm = &w.Farm(0, {4, 4}, {}); });
    Display d = DisplayOf(*farm);
    EXPECT_TRUE(d.FrameShown());
    EXPECT_EQ(d.RowsShown(), 1);
    EXPECT_EQ(d.root->goodsCountTexts[0]->text, "x12");
    EXPECT_FLOAT_EQ(d.frame->size.y, 0.5f);

    g.buildings->OutBuildingAllGoods(0);
    EXPECT_TRUE(d.FrameShown()) << "pouring out does not refresh the display by itself";
    farm->UpdateGoodsInfo();
    EXPECT_FALSE(d.FrameShown());
    EXPECT_EQ(d.RowsShown(), 0);
}

TEST(BuildingStockDisplay, EachSavedRowShowsItsOwnItemsPicture) {
    // A farm's saved stock of wheat, fish, carrot and corn: no row may fall back to another
    // item's picture (the coin of item 0 in particular).
    ProductionGame g;
    // Four entries fill the four rows exactly, so row i can be compared with the i-th saved item.
    g.Store(BuildingServices::kBuildingDataKey,
            R"({"0":{"GoodsDatas":[{"ItemID":1001,"Count":3},{"ItemID":1201,"Count":2},)"
            R"({"ItemID":1002,"Count":4},{"ItemID":1003,"Count":1}]}})");
    Building_Farm* farm = nullptr;
    g.Launch([&](ProductionGame& w) { farm = &w.Farm(0, {4, 4}, {}); });
    Display d = DisplayOf(*farm);
    ASSERT_EQ(d.RowsShown(), 4);
    const ItemSprite* coin = g.items->GetItemSprite(g.Item(0).SpriteIndex);
    ASSERT_NE(coin, nullptr);
    const int ids[] = {1001, 1201, 1002, 1003};
    for (int i = 0; i < 4; ++i) {
        const ItemSprite* picture = g.items->GetItemSprite(g.Item(ids[i]).SpriteIndex);
        ASSERT_NE(picture, nullptr) << ids[i];
        EXPECT_EQ(d.root->icons[i]->sprite.ref, picture->path) << "row " << i << ", item " << ids[i];
        // Not implied by the line above: if an item's own table row pointed at the coin, the
        // expected picture would be the coin as well and that check would still pass.
        EXPECT_NE(d.root->icons[i]->sprite.ref, coin->path) << "row " << i;
    }
}

TEST(BuildingStock, PouringOutSplitsEachEntryOverAtMostTenDropsAtTheOutputPoint) {
    ProductionGame g;
    g.Store(BuildingServices::kBuildingDataKey,
            R"({"0":{"GoodsDatas":[{"ItemID":1001,"Count":25},{"ItemID":1101,"Count":3}]}})");
    Building_Farm* farm = nullptr;
    g.Launch([&](ProductionGame& w) { farm = &w.Farm(0, {4, 4}, {}); });
    g.buildings->OutBuildingAllGoods(0);
    // The stock is cleared within the call, before a drop has been picked up. From here on the
    // goods exist only as drops.
    EXPECT_FALSE(g.buildings->BuildingHasGoods(0));

    const auto drops = g.ActiveDrops();
    ASSERT_EQ(drops.size(), 13u);
    std::vector<int> wheat, eggs;
    for (size_t i = 0; i < drops.size(); ++i) {
        DropItem* d = drops[i];
        (d->itemConfig.ID == 1001 ? wheat : eggs).push_back(d->carryCount);
        EXPECT_FALSE(d->isPickUp) << "the drops wait for the player";
    }
    // 25 over ten drops is 2 each with 5 left over, and the first drop takes the rest: 2 + 5 = 7,
    // then nine times 2, again 25 in all. Three eggs are fewer than ten drops, so each gets its
    // own, which makes 10 + 3 = 13.
    EXPECT_EQ(wheat, (std::vector<int>{7, 2, 2, 2, 2, 2, 2, 2, 2, 2}));
    EXPECT_EQ(eggs, (std::vector<int>{1, 1, 1}));
    // Item by item, in stock order.
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(drops[i]->itemConfig.ID, 1001);
    // They start at the output point and pop out from there.
    const engine::Vec2 out = farm->outProductionPoint->transform().Position2D();
    // Gives the drops time to pop out. Measured at once they would still lie at the output point,
    // and the distance check would say nothing.
    g.Seconds(1.5);
    for (DropItem* d : g.ActiveDrops())
        EXPECT_LE(engine::Vec2::Distance(d->transform().Position2D(), out), d->popupDistance + 1e-3f);
}
