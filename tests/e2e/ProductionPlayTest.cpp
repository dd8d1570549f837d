// Whole plays of the player's interactions on the shipped level, the real game driven headless by
// scripts and checked in the dumped save: selling gathered goods at the shop, paying an island
// open at its link point, and unlocking the farm, letting its drones work and emptying its stock.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/Json.h"
#include "support/GameFixture.h"
#include "support/GameRun.h"

namespace fs = std::filesystem;

namespace {

int Count(const engine::Json& user, int itemID) {
    int n = 0;
    for (const auto& slot : user["userItemDatas"])
        if (slot["id"].get<int>() == itemID) n += slot["count"].get<int>();
    return n;
}

/// The sale price of `itemID` in the shipped item table (the tables are tuned; the tests follow).
int ShippedPrice(int itemID) {
    std::ifstream in(std::string(TARNWICK_SOURCE_DIR) + "/content/tables/Store_ItemConfig.json");
    const engine::Json rows = engine::Json::parse(in, nullptr, false);
    for (const auto& row : rows)
        if (row.value("ID", -1) == itemID) return row.value("Money", 0);
    return 0;
}

/// What building `buildingID` costs in gold, wood and stone as the shipped table sets it.
engine::Json ShippedBuildingCost(int buildingID) {
    std::ifstream in(std::string(TARNWICK_SOURCE_DIR) + "/content/tables/Store_BuildingConfig.json");
    const engine::Json rows = engine::Json::parse(in, nullptr, false);
    engine::Json cost = engine::Json::array({0, 0, 0});
    for (const auto& row : rows) {
        if (row.value("BuildingID", -1) != buildingID) continue;
        const auto& types = row["BuildingCostTpye"];
        const auto& amounts = row["BuildingCost"];
        for (size_t i = 0; i < types.size() && i < amounts.size(); ++i)
            cost[types[i].get<size_t>()] = amounts[i].get<int>();
    }
    return cost;
}

/// The price of the link point to island `mapID` as the shipped level sets it.
int ShippedLinkPrice(int mapID) {
    std::ifstream in(std::string(TARNWICK_SOURCE_DIR) + "/content/level/Level.json");
    const engine::Json level = engine::Json::parse(in, nullptr, false);
    int price = 0;
    std::function<void(const engine::Json&)> visit = [&](const engine::Json& layers) {
        for (const auto& layer : layers) {
            if (layer.contains("layers")) visit(layer["layers"]);
            for (const auto& o : layer.value("objects", engine::Json::array())) {
                if (o.value("name", "") != "IslandLinkPoint_" + std::to_string(mapID)) continue;
                for (const auto& p : o.value("properties", engine::Json::array()))
                    if (p.value("name", "") == "IslandLinkPoint.cost") price = p.value("value", 0);
            }
        }
    };
    visit(level["layers"]);
    return price;
}

/// A copy of the shipped content where every tree and stone falls at the first strike and drops
/// only goods of item 1301, so that a felling always leaves something to sell.
class ProductionPlay : public ::testing::Test {
  protected:
    static constexpr int kGoodsID = 1301;

    void SetUp() override {
        const fs::path shipped = fs::path(TARNWICK_SOURCE_DIR) / "content";
        if (!fs::exists(shipped / "level" / "Level.json") ||
            !fs::exists(shipped / "ui" / "UI_ControlMenu.json"))
            GTEST_SKIP() << "the level or the HUD is not in the content yet";
        content.CopyShippedContent();
        content.FellAtFirstStrike();
        const fs::path tables = fs::path(content.Path()) / "tables";
        auto drops = engine::ParseJson(ReadTextFile(tables / "Store_DropConfig.json"));
        ASSERT_TRUE(drops);
        for (auto& row : *drops) {
            const int id = row["ID"].get<int>();
            if (id >= 1 && id <= 4)
                for (auto& item : row["DropItem"]) item = kGoodsID;
        }
        content.Write("tables/Store_DropConfig.json", drops->dump());
    }

    /// Writes a save record before the run, as an earlier session would have left it.
    void Seed(const std::string& key, const std::string& json) { SeedRecord(save.Path(), key, json); }

    GameRun Play(const std::string& script) {
        return RunScript(save, script, "--content " + content.Path() + " --dump-saves");
    }
    std::string Analytics() { return ReadTextFile(fs::path(save.Path()) / "analytics.jsonl"); }

    TempDir content;
    TempDir save;
};

TEST_F(ProductionPlay, GoodsGatheredFromANewGameSellAtTheShopForTheirPrice) {
    GameRun gather = Play(
        "# fell the nearest tree or stone and pick up its drops\n"
        "near layer:10\n"
        "tap interactiveButton\n"
        "wait 0.3\n"
        "near WorldItem\n"
        "wait 2.5\n"
        "quit\n");
    ASSERT_EQ(gather.status, 0) << gather.err;
    const engine::Json before = DumpRecord(LastJsonLine(gather.out), "UserDatas");
    const int held = Count(before, kGoodsID);
    ASSERT_GT(held, 0) << "the felling's goods reached the backpack: " << before.dump();
    const int goldBefore = before["resources"][0].get<int>();

    GameRun sell = Play(
        "goto Shop\n"
        "wait 4\n"
        "quit\n");
    ASSERT_EQ(sell.status, 0) << sell.err;
    const engine::Json after = DumpRecord(LastJsonLine(sell.out), "UserDatas");
    EXPECT_EQ(Count(after, kGoodsID), 0) << "the backpack was sold: " << after.dump();
    const int price = ShippedPrice(kGoodsID);
    ASSERT_GT(price, 0);
    EXPECT_EQ(after["resources"][0].get<int>(), goldBefore + price * held) << after.dump();
}

TEST_F(ProductionPlay, PayingAtTheLinkPointOpensIslandOneAndSpendsItsPrice) {
    Seed("UserDatas", R"({"resources":[1000,0,0],"guideStep":4,"guideComplete":true})");
    GameRun r = Play(
        "goto IslandLinkPoint_1\n"
        "wait 4\n"
        "quit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const engine::Json dump = LastJsonLine(r.out);
    const engine::Json user = DumpRecord(dump, "UserDatas");
    const int price = ShippedLinkPrice(1);
    ASSERT_GT(price, 0);
    EXPECT_EQ(user["resources"][0].get<int>(), 1000 - price)
        << "island 1 costs " << price << ": " << user.dump();
    const engine::Json mapData = DumpRecord(dump, "MapData");
    const std::string map = mapData.dump();
    EXPECT_NE(Analytics().find("UnlockMap_1"), std::string::npos) << "the unlock was reported";
    bool open = false;
    for (const auto& id : mapData["unlockMapChunks"]) open = open || id.get<int>() == 1;
    EXPECT_TRUE(open) << "island 1 is open in the map record: " << map;
}

TEST_F(ProductionPlay, TheFarmUnlockedThroughTheHudFillsItsStockWithDronesAndThePlayerEmptiesIt) {
    Seed("UserDatas", R"({"resources":[500,100,100],"guideStep":4,"guideComplete":true})");
    GameRun r = Play(
        "goto Building_0\n"
        "tap interactiveButton\n"
        "wait 1\n"
        "tap continuButton\n"
        "wait 1\n"
        "# the drones plant, the crop ripens (30 s) and the drones bring the harvest home\n"
        "wait 25\n"
        "wait 25\n"
        "wait 25\n"
        "wait 15\n"
        "tap interactiveButton\n"
        "wait 0.5\n"
        "near WorldItem\n"
        "wait 3\n"
        "quit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const engine::Json dump = LastJsonLine(r.out);
    const engine::Json user = DumpRecord(dump, "UserDatas");
    const engine::Json cost = ShippedBuildingCost(0);
    ASSERT_GT(cost[0].get<int>(), 0);
    const engine::Json paid =
        engine::Json::array({500 - cost[0].get<int>(), 100 - cost[1].get<int>(), 100 - cost[2].get<int>()});
    EXPECT_EQ(user["resources"], paid) << "the farm's price was paid";
    const engine::Json buildings = DumpRecord(dump, "BuildingData");
    ASSERT_TRUE(buildings.contains("0")) << "the farm is unlocked: " << buildings.dump();
    int stock = 0;
    for (const auto& goods : buildings["0"]["GoodsDatas"]) stock += goods["Count"].get<int>();
    EXPECT_EQ(stock, 0) << "the stock was emptied: " << buildings.dump();
    // Crop 1 drops goods 1001; the poured-out stock reached the backpack.
    EXPECT_GT(Count(user, 1001), 0) << user.dump();
}

}  // namespace
