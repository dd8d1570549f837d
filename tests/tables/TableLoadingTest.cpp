// Broken table assets: each gives one error naming the key and the file, and start-up completes.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Log.h"
#include "support/GameFixture.h"
#include "tables/ItemServices.h"
#include "tables/LanguageServices.h"
#include "tables/TablesTestKit.h"

using tables_test::ForeignErrors;
using tables_test::ForeignErrorText;
using tables_test::LaunchWith;
using tables_test::Make;

namespace {

// Feeds broken table files to the item and language services and checks that the load reports them
// and still comes to an end. An item-table case writes its text beside valid empty tables and one
// picture, launches the item service alone, then compares the error line and the ids that
// survived. Each test makes its log capture before the game, since the errors are written during
// the load. Two further tests cover a repeated id and an empty content folder.
struct BrokenCase {
    const char* name;
    std::optional<std::string> itemTable;  // nothing: the file is missing
    std::vector<int> wantIDs;              // the rows that still load
};

/// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenItemTable : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenItemTable, OneErrorWithKeyAndFileAndTheLoadStillCompletes) {
    const BrokenCase& c = GetParam();
    TempDir dir;
    // A case without text writes no file, which is how the missing file is produced.
    if (c.itemTable) dir.Write("tables/Store_ItemConfig.json", *c.itemTable);
    // The other assets are valid, so the one expected error can come from the item table alone.
    dir.Write("tables/Store_DropConfig.json", "[]");
    dir.Write("tables/Store_ResourceConfig.json", "[]");
    dir.Write("sprites/ItemSpriteAssets/Item_1.svg", "<svg/>");

    engine::LogCapture log;
    GameFixture game(dir.Path());
    LaunchWith(game, {Make<ItemServices>()});
    ASSERT_TRUE(game.RunUntilLoaded(30));

    // One line per file, not per bad row: in the wrong-type case both the row with "lots" and the
    // bare 7 are dropped, yet a single error is expected and row 2 still loads.
    ASSERT_EQ(ForeignErrors(log), 1) << ForeignErrorText(log);
    const std::string line = ForeignErrorText(log);
    EXPECT_NE(line.find("Store_ItemConfig"), std::string::npos) << line;
    EXPECT_NE(line.find(dir.Path() + "/tables/Store_ItemConfig.json"), std::string::npos) << line;

    auto* items = game.launcher->GetService<ItemServices>();
    std::vector<int> ids;
    for (auto& [id, row] : items->itemConfigDIC) ids.push_back(id);
    EXPECT_EQ(ids, c.wantIDs);
}

INSTANTIATE_TEST_SUITE_P(
    Assets, BrokenItemTable,
    ::testing::Values(
        BrokenCase{"missing_file", std::nullopt, {}}, BrokenCase{"not_json", std::string("[{\"ID\": 1,"), {}},
        BrokenCase{"not_an_array", std::string(R"({"ID": 1, "Money": 2})"), {}},
        BrokenCase{"row_of_wrong_type", std::string(R"([{"ID": 1, "Money": "lots"}, {"ID": 2}, 7])"), {2}},
        BrokenCase{"repeated_id", std::string(R"([{"ID": 3, "Money": 1}, {"ID": 3, "Money": 9}])"), {3}},
        // No column holds 1e30: reading it into a whole number was undefined behaviour.
        BrokenCase{"number_past_every_column",
                   std::string(R"([{"ID": 1, "Money": 1e30}, {"ID": 2}, {"ID": -4e9}])"),
                   {2}}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

TEST(TableLoading, RepeatedIdKeepsTheFirstRow) {
    TempDir dir;
    dir.Write(
        "tables/Store_LanguageConfig.json",
        R"([{"ID": "1", "Chinese": "甲", "English": "first"}, {"ID": "1", "Chinese": "乙", "English": "second"}])");
    engine::LogCapture log;
    GameFixture game(dir.Path());
    // Set before the launch so that the lookup below returns the English text, which tells the two
    // rows apart.
    game.env.settings.language = Language::EN;
    LaunchWith(game, {Make<LanguageServices>()});
    ASSERT_TRUE(game.RunUntilLoaded(30));
    EXPECT_EQ(game.launcher->GetService<LanguageServices>()->GetLanguage("1"), "first");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "配置表重复ID table 'Store_LanguageConfig'"), 1);
}

TEST(TableLoading, EveryItemsTableMissingStillEndsStartUp) {
    TempDir dir;  // nothing at all: three tables and the picture folder are missing
    engine::LogCapture log;
    GameFixture game(dir.Path());
    LaunchWith(game, {Make<ItemServices>()});
    ASSERT_TRUE(game.RunUntilLoaded(30));
    // Three tables and the picture folder give one error apiece, 3 + 1 = 4, and none of them keeps
    // the load from finishing.
    EXPECT_EQ(ForeignErrors(log), 4) << ForeignErrorText(log);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "ItemSpriteAssets"), 1);
}

}  // namespace
