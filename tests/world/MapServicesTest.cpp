// The map service's data side: the mirrored fishing drop lists, the first row of an ID winning, the
// map record of a new game, reading a stored one, opening islands and the character portraits.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "save/UserDataServices.h"
#include "support/GameFixture.h"
#include "tasks/services/TaskServices.h"
#include "world/MapManager.h"
#include "world/services/MapServices.h"

namespace {

/// The map service with the user data service (for the tutorial) on a content folder of its own.
class MapGame {
  public:
    /// `storedMap`: a "MapData" text put in the store before the service reads it.
    explicit MapGame(const TempDir& content, const std::string* storedMap = nullptr) : game(content.Path()) {
        // The store is filled before Launch because the service reads its record while it starts.
        // This write goes through the same log as the game's own writes, so MapWrites counts it
        // too.
        if (storedMap) game.store.Set(MapServices::kMapDataKey, *storedMap);
        // The map manager is still without its scene side: the service must work beside it.
        game.Launch(
            {Make<MapServices>(), Make<TaskServices>(), Make<UserDataServices>()},
            [](engine::Scene& scene) { scene.CreateObject("MapManager").AddComponent<MapManager>(); });
        map = game.launcher->GetService<MapServices>();
        user = game.launcher->GetService<UserDataServices>();
    }
    // Counts log entries rather than keys, so two writes of the same text give 2. A test that
    // cares only about later writes must clear the log first.
    int MapWrites() const {
        int n = 0;
        for (auto& [key, value] : game.store.WriteLog()) n += key == MapServices::kMapDataKey ? 1 : 0;
        return n;
    }

    GameFixture game;
    MapServices* map = nullptr;
    UserDataServices* user = nullptr;
};

// Several rows repeat ID 1 with different values, so a later row that replaced or extended the
// first would show in the results. The content must be written before a MapGame is built on it.
void WriteMapContent(const TempDir& content) {
    content.Write(
        "tables/Store_FishingConfig.json",
        R"([{"ID": 1, "DropID": [3, 5, 8]}, {"ID": 2, "DropID": [131]}, {"ID": 1, "DropID": [9]}])");
    content.Write(
        "tables/Store_FruiterConfig.json",
        R"([{"ID": 1, "DropID": 141, "Count": 5, "Interval": 60.5}, {"ID": 1, "DropID": 999, "Count": 1}])");
    content.Write("tables/Store_NpcConfig.json",
                  R"([{"ID": 1, "NameLanguage": 50001, "Model": 1, "DialogueLanguage": ["51001", "51002"]},)"
                  R"( {"ID": 1, "NameLanguage": 59999, "Model": 9, "DialogueLanguage": []}])");
    content.Write("tables/Store_TaskConfig.json", "[]");
    content.Write("sprites/NpcImageAssets/Npc_1.svg", "<svg/>");
    content.Write("sprites/NpcImageAssets/Npc_2.svg", "<svg/>");
    // This picture shares the number 2 with Npc_2, while Portrait below has no number at all; the
    // two cases lead to different messages.
    content.Write("sprites/NpcImageAssets/Other_2.svg", "<svg/>");
    content.Write("sprites/NpcImageAssets/Portrait.svg", "<svg/>");
}

}  // namespace

// The entries before the last are appended again in reverse, so n entries become 2n - 1 and the
// last one is not doubled.
TEST(MapServicesMirror, ListsAreMirroredAroundTheirLastEntry) {
    struct Case {
        std::vector<int> in, out;
    };
    // For {3, 5, 8} the 8 is the turning point, then 5 and 3 follow. Equal neighbours are kept as
    // they are, so four entries give seven. One entry or none has nothing to mirror.
    const std::vector<Case> cases{
        {{3, 5, 8}, {3, 5, 8, 5, 3}},
        {{1, 2}, {1, 2, 1}},
        {{7}, {7}},
        {{}, {}},
        {{131, 132, 132, 133}, {131, 132, 132, 133, 132, 132, 131}},
    };
    for (const Case& c : cases) EXPECT_EQ(MapServices::MirrorDropIDs(c.in), c.out);
}

TEST(MapServicesTables, FirstRowOfAnIdWinsAndFishingListsLoadMirrored) {
    TempDir content;
    WriteMapContent(content);
    MapGame g(content);
    engine::LogCapture log;
    ASSERT_TRUE(g.game.RunUntilLoaded());

    // Two rules meet here: the later row with 9 is neither used nor appended, and the kept row 3,
    // 5, 8 comes out mirrored.
    EXPECT_EQ(g.map->GetFishingConfig(1).DropID, (std::vector<int>{3, 5, 8, 5, 3}));
    EXPECT_EQ(g.map->GetFishingConfig(2).DropID, (std::vector<int>{131}));
    EXPECT_EQ(g.map->GetFruiterConfig(1).DropID, 141);
    EXPECT_FLOAT_EQ(g.map->GetFruiterConfig(1).Interval, 60.5f);
    EXPECT_EQ(g.map->GetNpcConfig(1).NameLanguage, 50001);

    // Missing rows are zeros without a drop list, and the map tables say nothing about them.
    log.Clear();
    EXPECT_EQ(g.map->GetFishingConfig(42).ID, 0);
    EXPECT_TRUE(g.map->GetFishingConfig(42).DropID.empty());
    EXPECT_EQ(g.map->GetFruiterConfig(42).DropID, 0);
    EXPECT_EQ(g.map->GetFruiterConfig(42).Count, 0);
    // The log was cleared just before the lookups, so this zero speaks for them alone and not for
    // anything logged while loading.
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(MapServicesTables, PortraitsAreKeptByNumberFirstPictureWinning) {
    TempDir content;
    WriteMapContent(content);
    // The capture is opened before the game is built, so that messages about the pictures are
    // caught at whatever point of the start they are logged.
    engine::LogCapture log;
    MapGame g(content);
    ASSERT_TRUE(g.game.RunUntilLoaded());

    ASSERT_NE(g.map->GetNpcImage(1), nullptr);
    EXPECT_EQ(g.map->GetNpcImage(1)->name, "Npc_1");
    ASSERT_NE(g.map->GetNpcImage(2), nullptr);
    EXPECT_EQ(g.map->GetNpcImage(2)->name, "Npc_2");
    EXPECT_NE(g.map->GetNpcImage(2)->path.find("Npc_2.svg"), std::string::npos);
    // A number without a picture gives null, so callers have to check before they use the result.
    EXPECT_EQ(g.map->GetNpcImage(3), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Item精灵存在重复ID: 2"), 1);
    // A picture without a number is skipped with its own message and stops nothing else.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Portrait"), 1);
    // Four pictures leave two entries: numbers 1 and 2 are kept, the second picture numbered 2 is
    // dropped, and the one without a number has no key.
    EXPECT_EQ(g.map->npcImageDIC.size(), 2u);
}

TEST(MapServicesTables, PortraitNumbersAreTheWholeSecondPiece) {
    // The start value is none of the expected numbers, so the 3 below can only have been written
    // by the call.
    int n = -1;
    EXPECT_TRUE(MapServices::PortraitNumberOf("Npc_3", n));
    EXPECT_EQ(n, 3);
    EXPECT_TRUE(MapServices::PortraitNumberOf("Npc_12_big", n));
    EXPECT_EQ(n, 12);
    // The three refusals differ: no second piece, an empty one, and one that starts with a digit
    // but goes on with a letter. "Npc_12_big" passes because its second piece is just 12.
    EXPECT_FALSE(MapServices::PortraitNumberOf("Npc", n));
    EXPECT_FALSE(MapServices::PortraitNumberOf("Npc_", n));
    EXPECT_FALSE(MapServices::PortraitNumberOf("Npc_3a", n));
}

TEST(MapServicesRecord, NewGameWritesIslandZeroAtOnce) {
    TempDir content;
    WriteMapContent(content);
    MapGame g(content);
    // Written inside Init, before any frame has run.
    ASSERT_EQ(g.MapWrites(), 1);
    // The whole text is compared, so the order of the members, the missing spaces and the empty
    // fruit list are all part of what is checked.
    EXPECT_EQ(g.game.store.Get("MapData").value_or(""), R"({"unlockMapChunks":[0],"mapFruiterDatas":[]})");
    EXPECT_TRUE(g.map->MapIsUnlock(0));
    EXPECT_FALSE(g.map->MapIsUnlock(1));
}

TEST(MapServicesRecord, StoredRecordIsReadAndIslandZeroIsAlwaysOpen) {
    TempDir content;
    WriteMapContent(content);
    // Island 0 is left out of the list and "extra" is a member the record does not otherwise have;
    // neither may keep the rest from being read.
    const std::string stored =
        R"({"unlockMapChunks":[2],"mapFruiterDatas":[{"id":3,"fruitCount":4}],"extra":1})";
    MapGame g(content, &stored);
    EXPECT_EQ(g.MapWrites(), 1) << "only the test's own write: a stored record is not rewritten at start";
    EXPECT_TRUE(g.map->MapIsUnlock(0));
    EXPECT_TRUE(g.map->MapIsUnlock(2));
    EXPECT_FALSE(g.map->MapIsUnlock(1));
    ASSERT_NE(g.map->GetMapFruiterData(3), nullptr);
    EXPECT_EQ(g.map->GetMapFruiterData(3)->fruitCount, 4);
    EXPECT_EQ(g.map->GetMapFruiterData(1), nullptr);
}

TEST(MapServicesRecord, UnreadableRecordIsKeptAsideAndReplaced) {
    TempDir content;
    WriteMapContent(content);
    // The text breaks off inside the list, so it is not JSON at all. That is a different case from
    // a well-formed record with one bad member, which is not set aside.
    const std::string stored = R"({"unlockMapChunks":[0,2)";
    MapGame g(content, &stored);
    // The copy is looked up by the start of its key, and the key found is then used to fetch the
    // text, so the test does not depend on how the key ends.
    auto aside = g.game.store.Keys("MapData.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(g.game.store.Get(aside[0]).value_or(""), stored);
    EXPECT_EQ(g.game.store.Get("MapData").value_or(""), R"({"unlockMapChunks":[0],"mapFruiterDatas":[]})");
}

// The island list is a string here, so it falls back to island 0 alone. The text still parses,
// which is why no copy is set aside.
TEST(MapServicesRecord, AMemberOfTheWrongTypeFallsBackAloneAndTheFruitIsKept) {
    TempDir content;
    WriteMapContent(content);
    const std::string stored =
        R"({"unlockMapChunks":"one and two","mapFruiterDatas":[{"id":3,"fruitCount":4}]})";
    MapGame g(content, &stored);
    EXPECT_TRUE(g.game.store.Keys("MapData.corrupt-").empty());
    EXPECT_TRUE(g.map->MapIsUnlock(0));
    EXPECT_FALSE(g.map->MapIsUnlock(2));
    ASSERT_NE(g.map->GetMapFruiterData(3), nullptr);
    EXPECT_EQ(g.map->GetMapFruiterData(3)->fruitCount, 4);
}

TEST(MapServicesUnlock, IslandOneCompletesTutorialStepTwoAndOthersDoNot) {
    TempDir content;
    WriteMapContent(content);
    MapGame g(content);
    ASSERT_TRUE(g.game.RunUntilLoaded());
    // Starting a new game has already written the record once. Without clearing the log, the count
    // of zero further down would fail on that write.
    g.game.store.ClearWriteLog();
    ASSERT_EQ(g.user->GetGuideStep(), 0);

    // Island 2 goes first so that the guide step can be seen to stay at 0: the step depends on
    // which island opens, not on opening one.
    g.map->UnlockMap(2);
    EXPECT_TRUE(g.map->MapIsUnlock(2));
    EXPECT_EQ(g.user->GetGuideStep(), 0);

    g.map->UnlockMap(1);
    EXPECT_TRUE(g.map->MapIsUnlock(1));
    EXPECT_EQ(g.user->GetGuideStep(), 3) << "step 2 done, so step 3 is next";
    EXPECT_EQ(g.MapWrites(), 0) << "opening an island waits for the next save occasion";

    g.map->SaveMapDatas();
    // The islands are stored in the order they were opened, not sorted: 0 from the start, then 2,
    // then 1.
    EXPECT_EQ(g.game.store.Get("MapData").value_or(""),
              R"({"unlockMapChunks":[0,2,1],"mapFruiterDatas":[]})");
}
