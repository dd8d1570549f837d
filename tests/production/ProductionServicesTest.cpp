// The production service's data side: the plots' record with its padding, the crop and animal
// tables, the crop pictures by name, and writing the record on pause and quit only.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "production/ProductionManager.h"
#include "production/services/ProductionServices.h"
#include "support/GameFixture.h"

namespace {

// Launches a game whose service list holds just ProductionServices and checks how it reads, pads,
// looks up and stores its data. The fixture writes tables and pictures into a temporary folder,
// puts an optional record into the store and launches, so the record is read or created before a
// test body goes on. The record tests then compare the store's text and write log, while the table
// tests first run the game until loaded. kNewRecord is the exact text of a fresh record, so a
// change in member order or spacing fails the comparisons.
const char* kNewRecord =
    R"({"farmIsClearings":[true,true,true,true,true,true,true,true,true,true],)"
    R"("farmStages":[0,0,0,0,0,0,0,0,0,0],"pastureBiologicalID":[],"pastureBiologicalPositions":[]})";

class ProductionServicesGame {
  public:
    // The order matters: the launch reads the store, so a record set after it would miss start-up.
    // With a null `stored` the service finds no record and makes a new one.
    explicit ProductionServicesGame(const std::string* stored = nullptr) : game(content.Path()) {
        // The repeated ID 1 shows which row a lookup takes: Period 60 comes from the first, 9 from
        // the second.
        content.Write("tables/Store_ProductionConfig.json",
                      R"([{"ID": 1, "LanguageID": 1001, "DropID": 101, "Period": 60},)"
                      R"( {"ID": 1, "LanguageID": 9, "DropID": 9, "Period": 9}])");
        content.Write("tables/Store_ProductionSpriteConfig.json",
                      R"([{"ID": 1, "Stage": [0, 1, 1, 2], "SpritePrefix": "Crop_Wheat"}])");
        // Row 11 has no CollectCoolDown, so its lookup shows what an absent member reads as, which
        // is 0.
        content.Write("tables/Store_LivestockConfig.json",
                      R"([{"ID": 1, "DropID": 111, "CollectCoolDown": 30, "Limit": 4},)"
                      R"( {"ID": 11, "DropID": 121, "Limit": 6}])");
        // Pictures exist for stages 0 to 3, so stage 4 is the first without one.
        for (int s = 0; s < 4; ++s)
            content.Write("sprites/ProductionSpriteAssets/Crop_Wheat_" + std::to_string(s) + ".svg",
                          "<svg/>");
        // Shares its base name with the svg of stage 3, which makes Crop_Wheat_3 a duplicate and
        // gives one error during loading.
        content.Write("sprites/ProductionSpriteAssets/Crop_Wheat_3.png", "");
        if (stored) game.store.Set(ProductionServices::kProductionDataKey, *stored);
        game.Launch({Make<ProductionServices>()}, [](engine::Scene& scene) {
            scene.CreateObject("ProductionManager").AddComponent<ProductionManager>();
        });
        production = game.launcher->GetService<ProductionServices>();
    }
    // Counts the write log's entries under the production key, so a record put there by the
    // constructor counts as a write too.
    int RecordWrites() const {
        int n = 0;
        for (auto& [key, value] : game.store.WriteLog())
            n += key == ProductionServices::kProductionDataKey ? 1 : 0;
        return n;
    }
    std::string Stored() {
        return game.store.Get(ProductionServices::kProductionDataKey).value_or("<absent>");
    }

    // Declared before `game` because members are built in declaration order and game's initialiser
    // takes content.Path(). Destruction runs in reverse, so the folder outlives the game.
    TempDir content;
    GameFixture game;
    ProductionServices* production = nullptr;
};

}  // namespace

TEST(ProductionServicesRecord, FirstStartWritesTenEmptyPlotsAtOnce) {
    ProductionServicesGame g;
    // The test has not run the game until loaded, so this write came from the launch in the
    // constructor.
    EXPECT_EQ(g.RecordWrites(), 1);
    EXPECT_EQ(g.Stored(), kNewRecord);
    for (int plot = 0; plot < 10; ++plot) {
        EXPECT_TRUE(g.production->GetFarmIsClearings(plot));
        EXPECT_EQ(g.production->GetFarmStage(plot), 0);
    }
}

TEST(ProductionServicesRecord, StoredRecordIsReadAndUnreadableOneReplaced) {
    const std::string stored = R"({"farmIsClearings":[false,true],"farmStages":[3,0]})";
    ProductionServicesGame g(&stored);
    EXPECT_EQ(g.RecordWrites(), 1) << "only the test's own write";
    EXPECT_FALSE(g.production->GetFarmIsClearings(0));
    EXPECT_EQ(g.production->GetFarmStage(0), 3);
    EXPECT_TRUE(g.production->GetFarmIsClearings(5)) << "beyond the stored arrays a plot is empty";
    EXPECT_EQ(g.production->GetFarmStage(5), 0);

    // The closing brace is missing, so the text cannot be parsed as a whole. It is kept under a
    // key of its own and a fresh record takes its place.
    const std::string broken = R"({"farmStages":[1,"two"])";
    ProductionServicesGame h(&broken);
    EXPECT_EQ(h.game.store.Keys("ProductionData.corrupt-").size(), 1u);
    EXPECT_EQ(h.Stored(), kNewRecord);

    // A stage that cannot be read falls back alone: the other plots keep theirs.
    const std::string oneBad = R"({"farmIsClearings":[false,false],"farmStages":[1,"two"]})";
    ProductionServicesGame k(&oneBad);
    EXPECT_TRUE(k.game.store.Keys("ProductionData.corrupt-").empty());
    EXPECT_EQ(k.production->GetFarmStage(0), 1);
    EXPECT_EQ(k.production->GetFarmStage(1), 0);
}

TEST(ProductionServicesRecord, PlotsBeyondTheArraysArePaddedWithEmptyPlots) {
    ProductionServicesGame g;
    // Plot 12 on ten entries grows the array to 12 + 1 = 13 and fills 10 and 11. Stages and
    // clearings grow separately, so both setters are called.
    g.production->SetFarmStage(12, 2);
    g.production->SetFarmIsClearings(12, false);
    // A reference to the live data, so the size checks further down see the later changes.
    const ProductionData& d = g.production->productionData;
    ASSERT_EQ(d.farmStages.size(), 13u);
    ASSERT_EQ(d.farmIsClearings.size(), 13u);
    for (int i : {10, 11}) {
        EXPECT_EQ(d.farmStages[i], 0);
        EXPECT_TRUE(d.farmIsClearings[i]);
    }
    EXPECT_EQ(g.production->GetFarmStage(12), 2);
    EXPECT_FALSE(g.production->GetFarmIsClearings(12));

    g.production->SetFarmStage(13, 1);  // right at the end: appended without padding
    EXPECT_EQ(d.farmStages.size(), 14u);
    g.production->SetFarmStage(4, 3);  // inside: overwritten
    EXPECT_EQ(g.production->GetFarmStage(4), 3);
    EXPECT_EQ(d.farmStages.size(), 14u);

    // A negative plot is ignored by the setters, leaving the sizes at 14 and 13, and reads back as
    // an empty plot.
    g.production->SetFarmStage(-1, 5);
    g.production->SetFarmIsClearings(-3, false);
    EXPECT_EQ(d.farmStages.size(), 14u);
    EXPECT_EQ(d.farmIsClearings.size(), 13u);
    EXPECT_EQ(g.production->GetFarmStage(-1), 0);
    EXPECT_TRUE(g.production->GetFarmIsClearings(-1));
    EXPECT_EQ(g.production->GetFarmStage(100), 0);
}

TEST(ProductionServicesRecord, WrittenOnPauseAndQuitButNotOnFocusOrResume) {
    ProductionServicesGame g;
    ASSERT_TRUE(g.game.RunUntilLoaded());
    g.production->SetFarmStage(0, 2);
    // Drops the start-up write from the log, so the counts below start at 0.
    g.game.store.ClearWriteLog();

    g.game.SendAppEvent({engine::AppEventKind::Focus, false});
    g.game.SendAppEvent({engine::AppEventKind::Focus, true});
    // Pause with false is the resume, which must not write.
    g.game.SendAppEvent({engine::AppEventKind::Pause, false});
    EXPECT_EQ(g.RecordWrites(), 0);

    g.game.SendAppEvent({engine::AppEventKind::Pause, true});
    EXPECT_EQ(g.RecordWrites(), 1);
    EXPECT_NE(g.Stored().find(R"("farmStages":[2,)"), std::string::npos);

    // No plot has changed since the pause, yet quitting writes again, and does so with its flag
    // false.
    g.game.SendAppEvent({engine::AppEventKind::Quit, false});
    EXPECT_EQ(g.RecordWrites(), 2);
}

TEST(ProductionServicesTables, LookupsByIdWithEmptyRowsForMissingOnes) {
    ProductionServicesGame g;
    ASSERT_TRUE(g.game.RunUntilLoaded());
    // Capturing starts after loading; otherwise the duplicate picture's error would spoil the
    // count of 0 below.
    engine::LogCapture log;

    EXPECT_EQ(g.production->GetProductionConfig(1).Period, 60) << "the first row of an ID wins";
    EXPECT_EQ(g.production->GetProductionConfig(1).DropID, 101);
    EXPECT_EQ(g.production->GetProductionSpriteConfig(1).Stage, (std::vector<int>{0, 1, 1, 2}));
    EXPECT_EQ(g.production->GetLivestockConfig(11).Limit, 6);
    EXPECT_EQ(g.production->GetLivestockConfig(11).CollectCoolDown, 0);
    EXPECT_EQ(g.production->GetLivestockConfigDIC().size(), 2u);
    EXPECT_EQ(log.ErrorCount(), 0);

    // The row is fetched once and held by reference, so reading two members costs one error. The
    // sprite and livestock lookups add one each, which makes three.
    const ProductionConfig& missing = g.production->GetProductionConfig(5);
    EXPECT_EQ(missing.Period, 0);
    EXPECT_EQ(missing.DropID, 0);
    EXPECT_TRUE(g.production->GetProductionSpriteConfig(5).Stage.empty());
    EXPECT_EQ(g.production->GetLivestockConfig(5).Limit, 0);
    EXPECT_EQ(log.ErrorCount(), 3);
}

TEST(ProductionServicesTables, CropPicturesAreFoundByPrefixAndStage) {
    ProductionServicesGame g;
    // Capturing has to start before RunUntilLoaded, because the duplicate picture is reported
    // while that runs.
    engine::LogCapture log;
    ASSERT_TRUE(g.game.RunUntilLoaded());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Item精灵存在重复ID: Crop_Wheat_3"), 1);

    // The stage goes into the name as given, not through the table's Stage list: Stage[2] is 1,
    // yet the name ends in _2.
    EXPECT_EQ(g.production->GetProductionSpriteName(1, 2), "Crop_Wheat_2");
    const engine::PictureEntry* two = g.production->GetProductionSprite(1, 2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->name, "Crop_Wheat_2");
    EXPECT_NE(two->path.find("Crop_Wheat_2.svg"), std::string::npos);

    // Removes the duplicate picture's error, so the count of 0 below speaks for the missing
    // picture alone.
    log.Clear();
    EXPECT_EQ(g.production->GetProductionSprite(1, 4), nullptr);
    EXPECT_EQ(log.ErrorCount(), 0) << "a missing crop picture leaves the sprite empty without a message";
}
