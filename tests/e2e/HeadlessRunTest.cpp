// Whole-game runs of the real binary, headless, checking what it leaves in the save.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Json.h"
#include "engine/storage/SqliteStore.h"
#include "support/GameFixture.h"
#include "support/GameRun.h"

namespace fs = std::filesystem;

TEST(HeadlessRun, ANewGameQuitAfter240FramesDumpsTheDefaults) {
    TempDir save;
    // 240 frames are four seconds of game time at 60 frames a second, the rate by which 36000
    // frames make ten minutes.
    GameRun r = RunGame("--headless --frames 240 --save-dir " + save.Path() + " --dump-saves", save.Path());
    ASSERT_EQ(r.status, 0) << r.err;
    engine::Json dump = LastJsonLine(r.out);

    const auto& user = dump["UserDatas"];
    ASSERT_TRUE(user.is_object()) << r.out;
    EXPECT_EQ(user["resources"], engine::Json::parse("[10,0,0]"));
    // Empty slots are written out as well, so a new backpack is ten entries with id -1 and not an
    // empty list.
    ASSERT_EQ(user["userItemDatas"].size(), 10u);
    for (auto& slot : user["userItemDatas"]) EXPECT_EQ(slot, engine::Json::parse(R"({"id":-1,"count":0})"));
    EXPECT_EQ(user["enableMusic"], true);
    EXPECT_EQ(user["guideStep"], 0);
    EXPECT_EQ(user["guideComplete"], false);

    EXPECT_EQ(dump["MapData"]["unlockMapChunks"], engine::Json::parse("[0]"));
    // An empty object, not null or a missing key: the record exists though nothing has been built.
    EXPECT_EQ(dump["BuildingData"], engine::Json::object());
    const auto& production = dump["ProductionData"];
    ASSERT_TRUE(production.is_object());
    EXPECT_EQ(production["farmIsClearings"], engine::Json(std::vector<bool>(10, true)));
    EXPECT_EQ(production["farmStages"], engine::Json(std::vector<int>(10, 0)));

    std::string log = ReadTextFile(fs::path(save.Path()) / "tarnwick.log");
    // Shows that loading had finished, so the defaults above come from a running game and not from
    // one that stopped early.
    EXPECT_NE(log.find("所有服务/管理器的异步加载完成"), std::string::npos);
}

TEST(HeadlessRun, ACorruptRecordIsKeptAsideAndTheGameStartsAfresh) {
    TempDir save;
    // The text ends inside the list, so it cannot be parsed as JSON.
    const std::string corrupt = "{\"resources\": [10, 0";  // cut off mid-write
    {
        std::string error;
        // The store lives only inside this block, so it is closed before the game opens the same
        // database.
        auto store = engine::SqliteStore::Open(save.Path() + "/save.db", &error);
        ASSERT_TRUE(store) << error;
        store->Set("UserDatas", corrupt);
    }
    GameRun r = RunGame("--headless --frames 240 --save-dir " + save.Path() + " --dump-saves", save.Path());
    ASSERT_EQ(r.status, 0) << r.err;
    engine::Json dump = LastJsonLine(r.out);
    EXPECT_EQ(dump["UserDatas"]["resources"], engine::Json::parse("[10,0,0]"));

    std::string error;
    auto store = engine::SqliteStore::Open(save.Path() + "/save.db", &error);
    ASSERT_TRUE(store) << error;
    // The key's ending is not fixed, so the copy is looked up by its prefix. Exactly one must
    // exist.
    auto aside = store->Keys("UserDatas.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    // The bad text is kept unchanged, so nothing of the player's record is lost when the defaults
    // take its place.
    EXPECT_EQ(store->Get(aside[0]), corrupt);
    std::string log = ReadTextFile(fs::path(save.Path()) / "tarnwick.log");
    EXPECT_NE(log.find("\"UserDatas\""), std::string::npos) << "the error names the record";
}

TEST(HeadlessRun, BadArgumentsExitWithStatusTwoAndNameTheOption) {
    TempDir save;
    GameRun r = RunGame("--headless --no-such-thing --save-dir " + save.Path(), save.Path());
    // Status 2 stands for bad arguments, apart from the 1 of a failed content check and the 3 of a
    // script cut short.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--no-such-thing"), std::string::npos);
}
