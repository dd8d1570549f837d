// Farm plots: the growth cycle on the one-second timer, planting and harvesting by the player and
// by drones, the saved state, crop pictures and their sorting orders, and crop changes.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "production/FarmItem.h"
#include "production/ProductionTestKit.h"
#include "support/UserRecordAccess.h"

using namespace production_test;

namespace {

/// "ProductionData" with plot 0 in the given state and the other nine empty.
std::string PlotRecord(bool empty, int stage) {
    // Only plot 0 takes the arguments. PlotRecord(false, 3) gives the flags false, true, true and
    // so on, and the stages 3, 0, 0 and so on.
    std::string flags = empty ? "true" : "false", stages = std::to_string(stage);
    for (int i = 1; i < 10; ++i) {
        flags += ",true";
        stages += ",0";
    }
    return "{\"farmIsClearings\":[" + flags + "],\"farmStages\":[" + stages +
           "],\"pastureBiologicalID\":[],\"pastureBiologicalPositions\":[]}";
}

struct PlotGame {
    // Without a record nothing is stored and the plot starts out empty. The record is only read
    // inside this constructor, so the caller's string need not outlive it.
    explicit PlotGame(int crop, const std::string* record = nullptr) {
        if (record) g.Store(ProductionServices::kProductionDataKey, *record);
        g.Launch([&](ProductionGame& w) { plot = &w.Plot(0, crop, {6, 2}); });
        player = &g.game.scene.CreateObject("Player");
        player->transform().SetPosition({6, 1, 0});
    }
    /// The one-second ticks after which the stage changed, until ripe or `limit` ticks.
    std::vector<std::pair<int, int>> GrowthTicks(int limit) {
        std::vector<std::pair<int, int>> changes;
        int last = plot->growthStage;
        // Ticks are counted from 1 at the moment of the call, and ripeness is tested before each
        // tick. A plot that is ripe already gives an empty list; otherwise the last pair is the
        // ripening, unless the limit came first.
        for (int t = 1; t <= limit && !plot->IsRipe(); ++t) {
            g.Ticks(1);
            if (plot->growthStage != last) changes.push_back({t, plot->growthStage});
            last = plot->growthStage;
        }
        return changes;
    }
    // The kit places one crop sprite with each plot, so entry 0 exists.
    FarmItem& Crop() { return *plot->farmItems.at(0).Get(); }

    ProductionGame g;
    ProductionArea_Farm* plot = nullptr;
    engine::SceneObject* player = nullptr;
};

}  // namespace

TEST(FarmPlotCycle, StagesAdvanceOnTheTimerFromPlanting) {
    struct Case {
        const char* what;
        int crop;
        bool restoredEmpty;  ///< else restored ripe and harvested first
        int stageAfterPlanting;
        std::vector<std::pair<int, int>> changes;  ///< (tick after planting, new stage)
    };
    // A stage lasts a third of the period in whole seconds: 60 gives 20, and 50 gives 16, so that
    // crop is ripe at 48 and not at 50. A harvest leaves the plot at stage -1 and planting raises
    // it to 0, three stages from ripe. A restored empty plot has stage 0, so planting raises it to
    // 1 and only two stages remain.
    const std::vector<Case> cases{
        {"period 60, planted after a harvest", kCrop60, false, 0, {{20, 1}, {40, 2}, {60, 3}}},
        {"period 60, restored empty", kCrop60, true, 1, {{20, 2}, {40, 3}}},
        {"period 50: 16 s a stage", kCrop50, false, 0, {{16, 1}, {32, 2}, {48, 3}}},
    };
    for (const Case& c : cases) {
        const std::string record = c.restoredEmpty ? PlotRecord(true, 0) : PlotRecord(false, 3);
        PlotGame p(c.crop, &record);
        if (!c.restoredEmpty) {
            ASSERT_TRUE(p.plot->IsRipe()) << c.what;
            // The same call harvests a ripe plot and plants an empty one; which of them happens
            // depends on the plot's state. That is why it appears twice for the cases that start
            // ripe.
            p.plot->OnManualCollect(p.player, true);
            EXPECT_EQ(p.plot->growthStage, -1) << c.what;
            EXPECT_TRUE(p.plot->isClearing) << c.what;
        }
        // These ticks must not count toward the first stage either: the expected changes are
        // measured from the planting below.
        p.g.Ticks(5);  // an empty plot does not grow
        EXPECT_TRUE(p.plot->isClearing);
        p.plot->OnManualCollect(p.player, true);
        EXPECT_FALSE(p.plot->isClearing) << c.what;
        EXPECT_EQ(p.plot->growthStage, c.stageAfterPlanting) << c.what;
        EXPECT_EQ(p.GrowthTicks(200), c.changes) << c.what;
        EXPECT_TRUE(p.plot->IsRipe()) << c.what;
        // Thirty ticks are longer than any stage here, so a plot that went on growing or started
        // over would show it.
        p.g.Ticks(30);
        EXPECT_EQ(p.plot->growthStage, 3) << c.what << ": a ripe plot stays ripe";
        EXPECT_EQ(p.g.production->GetFarmStage(0), 3) << c.what;
        EXPECT_FALSE(p.g.production->GetFarmIsClearings(0)) << c.what;
    }
}

// The record keeps the stage but not the time spent in it. A restored plot therefore needs the
// full 20 ticks for its current stage, whatever had passed before the save.
TEST(FarmPlotCycle, RestoredGrowingPlotStartsItsStageAfresh) {
    const std::string record = PlotRecord(false, 1);
    PlotGame p(kCrop60, &record);
    EXPECT_FALSE(p.plot->isClearing);
    EXPECT_EQ(p.plot->growthStage, 1);
    EXPECT_EQ(p.GrowthTicks(100), (std::vector<std::pair<int, int>>{{20, 2}, {40, 3}}));
}

TEST(FarmPlotHarvest, UnripePlotAnswersWithAToastOnly) {
    const std::string record = PlotRecord(false, 1);
    PlotGame p(kCrop60, &record);
    // Toasts are written to the log, so the capture must exist before the call that raises one.
    engine::LogCapture log;
    p.plot->OnManualCollect(p.player, true);
    EXPECT_TRUE(log.Contains("toast: " + p.g.language->GetLanguage("10029")));
    EXPECT_EQ(p.plot->growthStage, 1);
    EXPECT_FALSE(p.plot->isClearing);
    EXPECT_TRUE(p.g.ActiveDrops().empty());
}

TEST(FarmPlotHarvest, RipePlotThrowsItsYieldToTheHarvesterAndEmpties) {
    const std::string record = PlotRecord(false, 3);
    PlotGame p(kCrop60, &record);
    // The checks below rest on this yield and count, so the test stops here if the tables give
    // others.
    ASSERT_EQ(p.plot->dropItemConfig.ID, kWheat);
    ASSERT_EQ(p.plot->dropCount, 2);
    p.plot->OnManualCollect(p.player, true);
    const auto drops = p.g.ActiveDrops();
    ASSERT_EQ(drops.size(), 2u) << "one crop sprite with a rolled count of 2";
    for (DropItem* d : drops) {
        EXPECT_EQ(d->itemConfig.ID, kWheat);
        EXPECT_EQ(d->carryCount, 1);
        EXPECT_EQ(d->pickUpTarget.Get(), p.player);
        EXPECT_FALSE(d->fixedTarget);
    }
    EXPECT_TRUE(p.plot->isClearing);
    // The record stores stage 0 for an emptied plot although the plot itself stands at -1. This is
    // why a plot restored empty skips a stage when it is planted.
    EXPECT_EQ(p.g.production->GetFarmStage(0), 0);
    EXPECT_TRUE(p.g.production->GetFarmIsClearings(0));
    EXPECT_FALSE(p.Crop().spriteRenderer->sprite) << "an empty plot shows no crop";
}

TEST(FarmPlotHarvest, EveryCropSpriteThrowsTheRolledCount) {
    const std::string record = PlotRecord(false, 3);
    ProductionGame g;
    g.Store(ProductionServices::kProductionDataKey, record);
    ProductionArea_Farm* plot = nullptr;
    g.Launch([&](ProductionGame& w) {
        plot = &w.Plot(0, kCrop60, {6, 2});
        // The extra sprites are placed under the plot's item root during setup, so that the plot
        // finds them when the game starts. With the kit's own sprite they make three.
        for (int i = 1; i < 3; ++i)
            w.Place("FarmItem", plot->farmItemRoot.Get(), {6.f + 0.3f * i, 2},
                    "FarmItem_" + std::to_string(i));
    });
    ASSERT_EQ(plot->farmItems.size(), 3u);
    plot->OnManualCollect(nullptr, false);
    EXPECT_EQ(g.ActiveDrops().size(), 6u) << "three crop sprites, two units each";
}

TEST(FarmPlotPictures, CropSpritesShowTheStageAtItsSortingOrder) {
    // Crop 2 draws with Crop_Carrot at orders 0, 5, 6, 7.
    const std::string record = PlotRecord(false, 2);
    PlotGame p(kCrop50, &record);
    // A missing picture becomes a text that matches no path, so the comparison fails with a
    // readable message instead of following a null pointer.
    auto pictureOf = [&](int stage) {
        const engine::PictureEntry* e = p.g.production->GetProductionSprite(kCrop50, stage);
        return e ? e->path : std::string("<none>");
    };
    EXPECT_EQ(p.Crop().spriteRenderer->sprite.ref, pictureOf(2));
    EXPECT_EQ(p.Crop().sortingGroup->sortingOrder, 6);
    // Sixteen ticks are one stage of the period 50 crop, which takes the plot from stage 2 to 3
    // and the order from 6 to 7.
    p.g.Ticks(16);
    EXPECT_EQ(p.Crop().spriteRenderer->sprite.ref, pictureOf(3));
    EXPECT_EQ(p.Crop().sortingGroup->sortingOrder, 7);
    p.plot->OnManualCollect(p.player, true);
    EXPECT_FALSE(p.Crop().spriteRenderer->sprite);
    EXPECT_EQ(p.Crop().sortingGroup->sortingOrder, 0);
    // This planting follows a harvest in the same session, so the crop starts with the picture of
    // stage 0.
    p.plot->OnManualCollect(p.player, true);
    EXPECT_EQ(p.Crop().spriteRenderer->sprite.ref, pictureOf(0));
    // The icon shows the yield item.
    const ItemSprite* icon = p.g.items->GetItemSprite(p.g.Item(kCarrot).SpriteIndex);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(p.plot->iconSpriteRenderer->sprite.ref, icon->path);
}

TEST(FarmPlotChange, ACropChangeOfAGrowingPlotWaitsForItsNextHarvest) {
    const std::string record = PlotRecord(false, 1);
    PlotGame p(kCrop60, &record);
    // The second argument is the new auto-collect time. Both values are held back while the crop
    // grows, and isChangeConfigs marks that they are waiting.
    p.plot->OnChangeConfig(kCropQuick, 5);
    EXPECT_TRUE(p.plot->isChangeConfigs);
    EXPECT_EQ(p.plot->productionConfig.Period, 60);
    EXPECT_EQ(p.GrowthTicks(100), (std::vector<std::pair<int, int>>{{20, 2}, {40, 3}}))
        << "the growing crop keeps its own timing";
    // The harvest empties the plot and thereby applies the waiting change, before anything new is
    // planted.
    p.plot->OnManualCollect(p.player, true);
    EXPECT_FALSE(p.plot->isChangeConfigs);
    EXPECT_EQ(p.plot->productionConfig.Period, 6);
    EXPECT_EQ(p.plot->autoCollectTime, 5);
    EXPECT_EQ(p.plot->dropItemConfig.ID, kWheat) << "the yield rolled at the start stays";
    p.plot->OnManualCollect(p.player, true);
    // Period 6 gives 2 s a stage, and planting after a harvest starts at stage 0, so the plot is
    // ripe after 6 ticks.
    EXPECT_EQ(p.GrowthTicks(100), (std::vector<std::pair<int, int>>{{2, 1}, {4, 2}, {6, 3}}));
}

TEST(FarmPlotChange, ACropChangeOfAnEmptyPlotTakesEffectAtOnce) {
    PlotGame p(kCrop60);
    ASSERT_TRUE(p.plot->isClearing);
    // Nothing is growing that would have to keep its timing, so the change need not wait for a
    // harvest.
    p.plot->OnChangeConfig(kCropQuick, 3);
    EXPECT_FALSE(p.plot->isChangeConfigs);
    EXPECT_EQ(p.plot->productionConfig.Period, 6);
    p.plot->OnManualCollect(p.player, true);  // restored empty: stage 1
    EXPECT_EQ(p.GrowthTicks(100), (std::vector<std::pair<int, int>>{{2, 2}, {4, 3}}));
}

TEST(FarmPlotEvents, PlayerActionsOutsideTheTutorialAreReportedAndDroneOnesAreNot) {
    const std::string record = PlotRecord(false, 3);
    PlotGame p(kCrop60, &record);
    // Planting sends no event during the tutorial, so it has to be marked complete before the
    // first action.
    UserRecord(*p.g.user).guideComplete = true;
    p.plot->OnManualCollect(p.player, true);
    EXPECT_TRUE(p.g.analytics.Has("CollectFarm_0_1001"));
    p.plot->OnManualCollect(p.player, true);
    EXPECT_TRUE(p.g.analytics.Has("PlantFarm_0_1001"));

    const size_t before = p.g.analytics.events.size();
    // The plot was replanted after a harvest and starts at stage 0, so it takes the full 60 ticks
    // to be ripe for the drone.
    p.g.Ticks(60);
    p.plot->OnManualCollect(nullptr, false);  // a drone harvests
    p.plot->OnManualCollect(nullptr, false);  // and plants
    // Comparing the number of events catches a report under any name, not just the two names
    // above.
    EXPECT_EQ(p.g.analytics.events.size(), before);
}

TEST(FarmPlotEvents, PlantingCompletesTheFirstTutorialStepWhoeverPlantsAndSendsNoPlantEventThen) {
    for (bool byPlayer : {true, false}) {
        PlotGame p(kCrop60);
        ASSERT_TRUE(p.g.user->IsGuide());
        ASSERT_EQ(p.g.user->GetGuideStep(), 0);
        // A drone's planting is imitated by passing no harvester and false for the player flag.
        p.plot->OnManualCollect(byPlayer ? p.player : nullptr, byPlayer);
        EXPECT_EQ(p.g.user->GetGuideStep(), 1) << (byPlayer ? "player" : "drone");
        EXPECT_FALSE(p.g.analytics.Has("PlantFarm_0_1001")) << "no planting event during the tutorial";
    }
}

TEST(FarmPlotRecord, PlantingAndHarvestingAreStoredUnderTheAreaID) {
    ProductionGame g;
    ProductionArea_Farm* plot = nullptr;
    // With no saved record and area ID 12, planting has to lengthen the stored lists to 13
    // entries.
    g.Launch([&](ProductionGame& w) { plot = &w.Plot(12, kCropQuick, {6, 2}); });
    plot->OnManualCollect(nullptr, false);
    // A reference to the live data, so it also shows the stages reached after the later ticks.
    const ProductionData& data = g.production->productionData;
    ASSERT_EQ(data.farmIsClearings.size(), 13u);
    EXPECT_FALSE(data.farmIsClearings[12]);
    EXPECT_EQ(data.farmStages[12], 1);
    // Planted at stage 1 with 2 s a stage, the plot reaches stage 2 after two ticks and stage 3
    // after four.
    g.Ticks(4);
    EXPECT_EQ(data.farmStages[12], 3);
    // Pausing the app writes the record to the store, where the stored text can then be read back.
    // The lookup's value() throws if nothing was written.
    g.game.SendAppEvent({engine::AppEventKind::Pause, true});
    const engine::Json stored =
        engine::Json::parse(g.game.store.Get(ProductionServices::kProductionDataKey).value());
    EXPECT_EQ(stored["farmStages"][12], 3);
    // Entries added only to reach index 12 must read as empty plots, not as growing ones.
    EXPECT_EQ(stored["farmIsClearings"][11], true);
}
