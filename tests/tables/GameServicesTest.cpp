// Common settings: the first row of "Store_Common", and the countdown format.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "support/GameFixture.h"
#include "tables/GameServices.h"
#include "tables/TablesTestKit.h"

using tables_test::ForeignErrors;
using tables_test::ForeignErrorText;
using tables_test::LaunchWith;
using tables_test::Make;

namespace {

// Minutes are not carried into hours, so the text can grow past five characters: 3599 is 59 * 60 +
// 59 and gives 59:59, while 6000 is 100 * 60 and gives 100:00.
TEST(IntToTime_MS, WritesMinutesAndSecondsWithTwoDigitsAtLeast) {
    const std::vector<std::pair<int, std::string>> cases{{0, "00:00"},    {9, "00:09"},   {60, "01:00"},
                                                         {65, "01:05"},   {600, "10:00"}, {3599, "59:59"},
                                                         {6000, "100:00"}};
    for (const auto& [seconds, want] : cases) EXPECT_EQ(GameServices::IntToTime_MS(seconds), want) << seconds;
}

// Gives null when the load does not finish, which the tests turn into a failure. The service is
// reached through the launcher of the given game, so that game has to outlive the use of the
// pointer.
GameServices* LoadCommon(GameFixture& game) {
    LaunchWith(game, {Make<GameServices>()});
    if (!game.RunUntilLoaded(30)) return nullptr;
    return game.launcher->GetService<GameServices>();
}

// The second row carries 99 in two of the same members, so a load that let later rows overwrite
// the first would show in Common_0 and BackpackGrid.
TEST(GameServicesLoad, KeepsTheFirstRowOnly) {
    TempDir dir;
    dir.Write(
        "tables/Store_Common.json",
        R"([{"Common_0": 5, "Common_1": 30, "Knapsack": [50, 150], "BackpackGrid": 4, "NeutralInterval": 10,
                   "NeutralWeight": 25, "FishSpeed": 480.5, "ChestResource": 50},
                  {"Common_0": 99, "BackpackGrid": 99}])");
    engine::LogCapture log;
    GameFixture game(dir.Path());
    GameServices* common = LoadCommon(game);
    ASSERT_NE(common, nullptr);
    const Common& c = common->commonData;
    EXPECT_EQ(c.Common_0, 5);
    EXPECT_EQ(c.Common_1, 30);
    EXPECT_EQ(c.Common_2, 0);  // absent member keeps zero
    EXPECT_EQ(c.Knapsack, (std::vector<int>{50, 150}));
    EXPECT_EQ(c.BackpackGrid, 4);
    EXPECT_EQ(c.NeutralWeight, 25);
    EXPECT_FLOAT_EQ(c.FishSpeed, 480.5f);
    EXPECT_EQ(c.ChestResource, 50);
    EXPECT_EQ(ForeignErrors(log), 0) << ForeignErrorText(log);
}

// An empty table is an error but does not stop the game: the load finishes, the service exists and
// its record keeps zeros and empty lists.
TEST(GameServicesLoad, EmptyTableLogsOneErrorAndKeepsZeros) {
    TempDir dir;
    dir.Write("tables/Store_Common.json", "[]");
    engine::LogCapture log;
    GameFixture game(dir.Path());
    GameServices* common = LoadCommon(game);
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(common->commonData.Common_0, 0);
    EXPECT_TRUE(common->commonData.Knapsack.empty());
    ASSERT_EQ(ForeignErrors(log), 1) << ForeignErrorText(log);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Store_Common"), 1);
}

// Nothing is written to the directory, so the table is absent and not merely empty. The report of
// the missing file has to be the only one, without a second error for the row that could not be
// found.
TEST(GameServicesLoad, MissingTableIsReportedOnceNotTwice) {
    TempDir dir;
    engine::LogCapture log;
    GameFixture game(dir.Path());
    ASSERT_NE(LoadCommon(game), nullptr);
    EXPECT_EQ(ForeignErrors(log), 1) << ForeignErrorText(log);
}

}  // namespace
