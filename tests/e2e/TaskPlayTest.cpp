// A whole task played headless on the shipped level from a new game with the tutorial done:
// walk to Granny Mei, talk, tap through her offer (the task is held), fell an oak for the wood
// she asks, walk back, tap through the hand-in (the wood is spent, the reward collected). The
// copy of the content makes the task small: she asks two wood, an oak falls at the first strike
// and drops exactly one, and the reward is a fixed 100 gold.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Json.h"
#include "support/GameFixture.h"
#include "support/GameRun.h"

namespace fs = std::filesystem;

namespace {

/// The held entry of `taskID` in a dumped user record, or null.
engine::Json HeldTask(const engine::Json& user, int taskID) {
    for (const auto& t : user["taksDatas"])
        if (t["taskID"].get<int>() == taskID) return t;
    return engine::Json();
}

class TaskPlay : public ::testing::Test {
  protected:
    void SetUp() override {
        content.CopyShippedContent();
        content.FellAtFirstStrike();
        const fs::path tables = fs::path(content.Path()) / "tables";
        auto drops = engine::ParseJson(ReadTextFile(tables / "Store_DropConfig.json"));
        ASSERT_TRUE(drops);
        for (auto& row : *drops) {
            const int id = row["ID"].get<int>();
            if (id == 1)
                row = engine::Json::parse(
                    R"({"ID": 1, "DropItem": [1], "DropWeight": [100], "DropCount": [1]})");
            if (id == 151)
                row = engine::Json::parse(
                    R"({"ID": 151, "DropItem": [0], "DropWeight": [100], "DropCount": [100]})");
        }
        content.Write("tables/Store_DropConfig.json", drops->dump());
        auto tasks = engine::ParseJson(ReadTextFile(tables / "Store_TaskConfig.json"));
        ASSERT_TRUE(tasks);
        for (auto& row : *tasks)
            if (row["Id"].get<int>() == 1) {
                ASSERT_EQ(row["Accept_npc"].get<int>(), 1);
                ASSERT_EQ(row["Condition"].get<int>(), 1) << "Granny Mei asks for wood";
                row["C_param1"] = 2;
                row["DropID"] = 151;
            }
        content.Write("tables/Store_TaskConfig.json", tasks->dump());

        SeedRecord(save.Path(), "UserDatas", R"({"guideStep":4,"guideComplete":true})");
    }

    GameRun Play(const std::string& script) {
        return RunScript(save, script, "--content " + content.Path() + " --dump-saves");
    }

    TempDir content;
    TempDir save;
};

// Talking: the dialogue opens and types its first line (a letter every 0.05 s), a tap once it is
// typed goes on to the next line, the tap after the last line ends it.
constexpr const char* kTalk =
    "goto NPC_1\n"
    "wait 0.5\n"
    "tap npcInteractiveButton\n"
    "wait 2.5\n"
    "tap nextButton\n"
    "wait 2.5\n"
    "tap nextButton\n"
    "wait 1\n";

}  // namespace

TEST_F(TaskPlay, OfferGatherAndHandInAtGrannyMei) {
    GameRun offer = Play(std::string(kTalk) + "quit\n");
    ASSERT_EQ(offer.status, 0) << offer.err;
    const engine::Json user = DumpRecord(LastJsonLine(offer.out), "UserDatas");
    const engine::Json held = HeldTask(user, 1);
    ASSERT_TRUE(held.is_object()) << "the offer's end takes the task: " << user.dump();
    EXPECT_EQ(held["target"], 2);
    EXPECT_EQ(held["value"], 0) << "no wood yet";
    const int gold = user["resources"][0].get<int>();
    EXPECT_NE(ReadTextFile(fs::path(save.Path()) / "analytics.jsonl").find("Npc_Pickup_1"),
              std::string::npos);

    GameRun handIn = Play(
        "# the oak near the start and the first of the grove give the two wood\n"
        "goto Tree_Oak_0\n"
        "tap interactiveButton\n"
        "wait 0.3\n"
        "near WorldItem\n"
        "wait 2\n"
        "goto Tree_Oak_0\n"
        "tap interactiveButton\n"
        "wait 0.3\n"
        "near WorldItem\n"
        "wait 2\n" +
        std::string(kTalk) +
        "# the reward flies to the player\n"
        "wait 3\n"
        "quit\n");
    ASSERT_EQ(handIn.status, 0) << handIn.err;
    const engine::Json after = DumpRecord(LastJsonLine(handIn.out), "UserDatas");
    EXPECT_TRUE(HeldTask(after, 1).is_null()) << "handed in: " << after.dump();
    EXPECT_EQ(after["resources"][1], 0) << "the two wood are spent";
    EXPECT_EQ(after["resources"][0].get<int>(), gold + 100) << "the 100 gold reward is collected";
    EXPECT_NE(ReadTextFile(fs::path(save.Path()) / "analytics.jsonl").find("Npc_Finish_1"),
              std::string::npos);
}

TEST_F(TaskPlay, OneKeyPressOpensOneTalkAndKeysAfterItStoreNothing) {
    // T opens the talk once; Enter taps through it; more presses after the talk has closed reach
    // no window (the closed dialogue waits beside the screen) and take the task no second time.
    GameRun run = Play(
        "goto NPC_1\n"
        "wait 0.5\n"
        "key T\n"
        "wait 2.5\n"
        "key Enter\n"
        "wait 2.5\n"
        "key Enter\n"
        "wait 1\n"
        "key Enter\n"
        "wait 0.5\n"
        "key Enter\n"
        "wait 0.5\n"
        "quit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const engine::Json user = DumpRecord(LastJsonLine(run.out), "UserDatas");
    int held = 0;
    for (const auto& t : user["taksDatas"]) held += t["taskID"].get<int>() == 1;
    EXPECT_EQ(held, 1) << user.dump();
    size_t opens = 0;
    for (size_t at = run.err.find("window open: UI_NpcTalk"); at != std::string::npos;
         at = run.err.find("window open: UI_NpcTalk", at + 1))
        ++opens;
    EXPECT_EQ(opens, 1u) << run.err;
}
