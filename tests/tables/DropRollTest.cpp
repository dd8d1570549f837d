// The weighted drop roll and the item catalogue that serves it.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Log.h"
#include "support/GameFixture.h"
#include "tables/ItemServices.h"
#include "tables/TablesTestKit.h"

using tables_test::ForeignErrors;
using tables_test::LaunchWith;
using tables_test::Make;

namespace {

// Checks the weighted drop roll on hand-built tables, then the catalogue that loads such tables
// from files and rolls them itself. The builder gives entry i the item id 100 + i and the count i
// + 1, so a rolled index can be compared with both other result fields. The first tests pass the
// roll in, which makes their results exact; the catalogue draws its own roll, so there a table
// with several entries can be checked by its shares alone. The catalogue fixture writes its files
// before the launch, because the rows are read while the game loads.
DropConfig Table(std::vector<int> weights, int writtenTotal = 0) {
    DropConfig d;
    d.ID = 1;
    for (size_t i = 0; i < weights.size(); ++i) {
        d.DropItem.push_back(100 + static_cast<int>(i));
        d.DropCount.push_back(static_cast<int>(i) + 1);
    }
    d.DropWeight = std::move(weights);
    d.TotalWeight = writtenTotal;
    // The weights come on top of the written total, so a written total acts as padding: 4 with
    // weights (3, 3) becomes 10. The loop reads the member, since the parameter was moved from
    // above.
    for (int w : d.DropWeight) d.TotalWeight += w;  // as the load does
    return d;
}

struct RollCase {
    const char* name;
    std::vector<int> weights;
    // The total before the weights are added, not the final one; 0 leaves no gap behind the last
    // entry.
    int writtenTotal;
    int roll;
    int wantIndex;  // -1: no entry
};

/// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RollCase& c, std::ostream* os) {
    *os << c.name;
}

class DropRollCases : public ::testing::TestWithParam<RollCase> {};

TEST_P(DropRollCases, PicksFirstEntryWhoseRunningSumReachesTheRoll) {
    const RollCase& c = GetParam();
    DropConfig d = Table(c.weights, c.writtenTotal);
    DropRoll r = RollDropTable(d, c.roll);
    EXPECT_EQ(r.index, c.wantIndex);
    // A hit must carry the item and count of the same index, so entry 1 means item 101 and count
    // 2. A miss must give zero in both.
    if (c.wantIndex >= 0) {
        EXPECT_EQ(r.itemID, 100 + c.wantIndex);
        EXPECT_EQ(r.count, c.wantIndex + 1);
    } else {
        EXPECT_EQ(r.itemID, 0);
        EXPECT_EQ(r.count, 0);
    }
}

// The closing lambda names each case after its name field, so these names must be unique and hold
// just letters, digits and underscores, as gtest demands.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, DropRollCases,
    ::testing::Values(
        // Weights (5, 5): entry 0 wins rolls 0 to 5, its own weight included.
        RollCase{"even_first", {5, 5}, 0, 0, 0}, RollCase{"even_at_weight", {5, 5}, 0, 5, 0},
        RollCase{"even_past_weight", {5, 5}, 0, 6, 1}, RollCase{"even_last", {5, 5}, 0, 9, 1},
        // Weights (0, 10): a weightless entry 0 still takes the roll of 0.
        RollCase{"zero_weight_roll0", {0, 10}, 0, 0, 0}, RollCase{"zero_weight_roll1", {0, 10}, 0, 1, 1},
        // Written total 4 plus weights (3, 3) = 10: rolls 7 to 9 find no entry.
        RollCase{"padded_first", {3, 3}, 4, 3, 0}, RollCase{"padded_second", {3, 3}, 4, 4, 1},
        RollCase{"padded_second_end", {3, 3}, 4, 6, 1}, RollCase{"padded_none", {3, 3}, 4, 7, -1},
        RollCase{"padded_none_end", {3, 3}, 4, 9, -1},
        // No entries at all.
        RollCase{"empty", {}, 0, 0, -1}),
    [](const ::testing::TestParamInfo<RollCase>& info) { return std::string(info.param.name); });

/// How often each entry wins over every possible roll of a table.
std::map<int, int> Tally(const DropConfig& d) {
    std::map<int, int> tally;
    // Valid rolls run from 0 to the total minus 1. Misses gather under the key -1, so the counts
    // add up to the total; a total of 0 gives an empty map.
    for (int roll = 0; roll < d.TotalWeight; ++roll) ++tally[RollDropTable(d, roll).index];
    return tally;
}

TEST(DropRoll, ShareOverAllRollsFavoursTheFirstEntryByOne) {
    // Rolls start at 0 and a sum equal to the roll wins, so entry 0 takes rolls 0 to 5, six of
    // them, and entry 1 takes 6 to 9. With padding the last entry keeps its full share: for (3, 3)
    // plus 4 the split is 0 to 3, 4 to 6, and 7 to 9 for no entry.
    EXPECT_EQ(Tally(Table({5, 5})), (std::map<int, int>{{0, 6}, {1, 4}}));
    EXPECT_EQ(Tally(Table({0, 10})), (std::map<int, int>{{0, 1}, {1, 9}}));
    EXPECT_EQ(Tally(Table({3, 3}, 4)), (std::map<int, int>{{-1, 3}, {0, 4}, {1, 3}}));
}

TEST(DropRoll, UnevenArraysNeverReadPastTheShortest) {
    DropConfig d;
    d.DropItem = {1, 2, 3};
    d.DropWeight = {1, 1, 1};
    d.DropCount = {7};  // only entry 0 is complete
    d.TotalWeight = 3;
    // The running sum is 1 at entry 0, which takes the roll of 1. A roll of 2 would need entry 1,
    // which has a weight but no count, so it counts as a miss.
    EXPECT_EQ(RollDropTable(d, 1).index, 0);
    EXPECT_EQ(RollDropTable(d, 2).index, -1);
}

// The key is the text between the first and second underscore. Whatever follows is dropped, and a
// name without a second piece gives an empty key.
TEST(PictureKey, IsTheSecondPieceOfTheName) {
    EXPECT_EQ(PictureKeyOf("Item_1001"), "1001");
    EXPECT_EQ(PictureKeyOf("Icon_7_big"), "7");
    EXPECT_EQ(PictureKeyOf("Item_"), "");
    EXPECT_EQ(PictureKeyOf("NoKey"), "");
}

/// A small catalogue: two items, four drop tables, one resource kind and a few pictures.
class ItemServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.Write("tables/Store_ItemConfig.json",
                  R"([{"ID": 1, "ItemType": 1, "Stacked": 1, "SpriteIndex": "1", "LanguageID": 30001},
                      {"ID": 1001, "ItemType": 0, "Money": 3, "Stacked": 1, "SpriteIndex": "1001", "LanguageID": 31001}])");
        // Table 10 is padded (4 + 3 + 3 = 10), 11 has an entry with count 0, 12 has one entry that
        // covers its whole total, and 13 has no entries. The written total stands under the key
        // TotaleWeight, in that spelling, and ends up in TotalWeight.
        dir.Write(
            "tables/Store_DropConfig.json",
            R"([{"ID": 10, "DropItem": [1001, 1], "DropWeight": [3, 3], "DropCount": [2, 5], "TotaleWeight": 4},
                      {"ID": 11, "DropItem": [1001], "DropWeight": [10], "DropCount": [0]},
                      {"ID": 12, "DropItem": [1001], "DropWeight": [10], "DropCount": [4]},
                      {"ID": 13}])");
        dir.Write("tables/Store_ResourceConfig.json",
                  R"([{"ID": 1, "Type": 1, "Endurance": 3, "Drop": 10}])");
        for (const char* name :
             {"Item_1001.svg", "Item_1001_big.svg", "Icon_7_big.svg", "Item_1.png", "notes.txt"})
            dir.Write(std::string("sprites/ItemSpriteAssets/") + name, "<svg/>");
        game = std::make_unique<GameFixture>(dir.Path());
        LaunchWith(*game, {Make<ItemServices>()});
        ASSERT_TRUE(game->RunUntilLoaded());
        items = game->launcher->GetService<ItemServices>();
        ASSERT_NE(items, nullptr);
    }

    // Declared before the game, so it is destroyed after it and the folder outlives its reader.
    TempDir dir;
    std::unique_ptr<GameFixture> game;
    ItemServices* items = nullptr;
};

TEST_F(ItemServicesTest, LoadsRowsAndRaisesEachTotalByItsWeights) {
    EXPECT_EQ(items->GetItemConfig(1001).Money, 3);
    EXPECT_EQ(items->GetItemConfig(1001).LanguageID, 31001);
    EXPECT_EQ(items->GetResourceConfig(1).Drop, 10);
    EXPECT_EQ(items->GetDropConfig(10).TotalWeight, 10);
    EXPECT_EQ(items->GetDropConfig(12).TotalWeight, 10);
    EXPECT_EQ(items->GetDropConfig(13).TotalWeight, 0);
}

TEST_F(ItemServicesTest, MissingRowsLogTheirMessageAndGiveEmptyRows) {
    // Created after the fixture's load, so the total of 4 below covers these lookups alone and not
    // the duplicate picture reported while loading.
    engine::LogCapture log;
    EXPECT_EQ(items->GetItemConfig(404).ID, 0);
    EXPECT_TRUE(items->GetItemConfig(404).SpriteIndex.empty());
    EXPECT_TRUE(items->GetDropConfig(405).DropItem.empty());
    EXPECT_EQ(items->GetResourceConfig(406).Endurance, 0);
    // A failed lookup is logged anew on each call: 404 was asked for twice, which gives 2 + 1 + 1
    // = 4 lines.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "获取配置数据失败 ItemConfigs 不存在此字段: 404"), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "获取配置数据失败 DropConfigs 不存在此字段: 405"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "获取配置数据失败 ResourceConfigs 不存在此字段: 406"), 1);
    EXPECT_EQ(log.ErrorCount(), 4);
}

TEST_F(ItemServicesTest, MissingDropTableGivesEmptyItemCountZeroAndBothMessages) {
    engine::LogCapture log;
    // Starts at a value that no table gives, to prove that the call overwrites it with 0.
    int count = 99;
    ItemConfig item = items->GetDropItemConfig(999, count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(item.ID, 0);
    EXPECT_TRUE(item.SpriteIndex.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "获取配置数据失败 DropConfigs 不存在此字段: 999"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "获取掉落失败或者掉落数量为0"), 1);
    EXPECT_EQ(log.ErrorCount(), 2);
}

TEST_F(ItemServicesTest, TableWithoutEntriesGivesTheEmptyItem) {
    engine::LogCapture log;
    int count = 5;
    ItemConfig item = items->GetDropItemConfig(13, count);
    EXPECT_EQ(item.ID, 0);
    EXPECT_EQ(count, 0);
    // The table itself exists, so the complaint is about the empty drop and not about a missing
    // row.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "获取掉落失败或者掉落数量为0"), 1);
}

TEST_F(ItemServicesTest, EntryWithCountZeroGivesItsItemAndTheMessage) {
    engine::LogCapture log;
    int count = 5;
    ItemConfig item = items->GetDropItemConfig(11, count);
    // The item comes back even though nothing is gained, so a caller has to look at the count and
    // not just at the item.
    EXPECT_EQ(item.ID, 1001);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "获取掉落失败或者掉落数量为0"), 1);
}

TEST_F(ItemServicesTest, BothFormsRollTheSameTableQuietly) {
    engine::LogCapture log;
    int count = 0;
    EXPECT_EQ(items->GetDropItemConfig(12, count).ID, 1001);
    EXPECT_EQ(count, 4);
    int held = 0;
    // The second form takes the row instead of its id. The single entry of table 12 wins rolls 0
    // to 9, so the random draw cannot change the result.
    EXPECT_EQ(items->GetDropItemConfig(items->GetDropConfig(12), held).ID, 1001);
    EXPECT_EQ(held, 4);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(ItemServicesTest, DrawCoversTheWholeLoadedTotal) {
    // Table 10 ends with total 10: 4 rolls of ten give wheat x2, 3 wood x5, 3 nothing.
    std::map<int, int> seen;
    engine::LogCapture log;
    for (int i = 0; i < 600; ++i) {
        int count = 0;
        ItemConfig item = items->GetDropItemConfig(10, count);
        if (item.ID == 1001) {
            EXPECT_EQ(count, 2);
        } else if (item.ID == 1) {
            EXPECT_EQ(count, 5);
        }
        // Sorted by count, because a miss gives count 0 while both entries of this table have
        // counts above 0.
        ++seen[count > 0 ? item.ID : -1];
    }
    // Checked before the lookups below, since indexing the map would insert a key that is absent.
    ASSERT_EQ(seen.size(), 3u);
    // Expected are 600 * 4 / 10 = 240 and 600 * 3 / 10 = 180. The standard deviation is about 12,
    // so a margin of 60 is some five deviations and a chance failure is very unlikely.
    EXPECT_NEAR(seen[1001], 240, 60);
    EXPECT_NEAR(seen[1], 180, 60);
    EXPECT_NEAR(seen[-1], 180, 60);
    EXPECT_EQ(log.Count("获取掉落失败或者掉落数量为0"), seen[-1]);
}

TEST_F(ItemServicesTest, PicturesAreKeyedByTheSecondNamePieceFirstOneWinning) {
    const ItemSprite* wheat = items->GetItemSprite("1001");
    ASSERT_NE(wheat, nullptr);
    EXPECT_EQ(wheat->name, "Item_1001");
    EXPECT_NE(wheat->path.find("ItemSpriteAssets/Item_1001.svg"), std::string::npos);
    ASSERT_NE(items->GetItemSprite("7"), nullptr);
    EXPECT_EQ(items->GetItemSprite("7")->name, "Icon_7_big");
    ASSERT_NE(items->GetItemSprite("1"), nullptr);
    // Five files leave three keys: 1001, shared by two pictures, then 7 and 1. The first piece of
    // the name plays no part, as Icon_7_big shows.
    EXPECT_EQ(items->itemSpriteAssetDIC.size(), 3u);  // notes.txt is not a picture

    engine::LogCapture log;
    EXPECT_EQ(items->GetItemSprite("55"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "获取精灵 ItemSprite 失败 不存在此字段: 55"), 1);
}

TEST(ItemServicesLoad, DuplicatePictureKeyIsReportedOnce) {
    TempDir dir;
    // Empty arrays load without an error of their own, so the duplicate picture is the one foreign
    // error left to count.
    for (const char* t : {"Store_ItemConfig", "Store_DropConfig", "Store_ResourceConfig"})
        dir.Write(std::string("tables/") + t + ".json", "[]");
    dir.Write("sprites/ItemSpriteAssets/Item_5.svg", "<svg/>");
    dir.Write("sprites/ItemSpriteAssets/Item_5_old.svg", "<svg/>");
    // The capture has to exist before the launch, because duplicates are reported during the load.
    engine::LogCapture log;
    GameFixture game(dir.Path());
    LaunchWith(game, {Make<ItemServices>()});
    ASSERT_TRUE(game.RunUntilLoaded());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Item精灵存在重复ID: 5"), 1);
    EXPECT_EQ(ForeignErrors(log), 1);
    EXPECT_EQ(game.launcher->GetService<ItemServices>()->GetItemSprite("5")->name, "Item_5");
}

}  // namespace
