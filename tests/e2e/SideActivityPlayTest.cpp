// Whole plays of the side activities on the shipped level, the real game driven headless by
// scripts: shaking a full fruit tree empty through its window, fishing a catch into the backpack,
// reading a hint sign (kept across a restart), and a tree saved mid-shaking growing from there.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Json.h"
#include "support/GameFixture.h"
#include "support/GameRun.h"

namespace fs = std::filesystem;

namespace {

// Plays side activities from a script and reads the outcome from the dumped records. A test may
// first seed a record, then calls Play one or more times on the fixture's save folder, so a later
// run continues from what the earlier one saved. Held and FruitOn reduce the dump to the numbers
// compared: Held adds up the backpack counts of items whose ids lie between two bounds, both
// included, and FruitOn gives the fruit left on one tree.
int Held(const engine::Json& user, int from, int to) {
    int n = 0;
    for (const auto& slot : user["userItemDatas"]) {
        const int id = slot["id"].get<int>();
        if (id >= from && id <= to) n += slot["count"].get<int>();
    }
    return n;
}

int FruitOn(const engine::Json& map, int tree) {
    for (const auto& e : map["mapFruiterDatas"])
        if (e["id"].get<int>() == tree) return e["fruitCount"].get<int>();
    // -1 means that the tree has no entry in the record, which keeps it apart from a tree shaken
    // down to 0.
    return -1;
}

class SideActivityPlay : public ::testing::Test {
  protected:
    // These plays use the shipped content as it is, with no copy, so without the level there is
    // nothing to run.
    void SetUp() override {
        if (!fs::exists(fs::path(TARNWICK_SOURCE_DIR) / "content" / "level" / "Level.json"))
            GTEST_SKIP() << "the level is not in the content yet";
    }
    // Has to be called before the Play that should see the record. A test that seeds nothing
    // starts as a new game.
    void Seed(const std::string& key, const std::string& json) { SeedRecord(save.Path(), key, json); }
    GameRun Play(const std::string& script) { return RunScript(save, script, "--dump-saves"); }
    std::string Analytics() { return ReadTextFile(fs::path(save.Path()) / "analytics.jsonl"); }

    TempDir save;
};

}  // namespace

TEST_F(SideActivityPlay, AFullTreeIsShakenEmptyAndItsHarvestReachesTheBackpack) {
    GameRun r = Play(
        "goto Fruiter_1\n"
        "tap collectFruiterButton\n"
        "wait 0.5\n"
        "# five sweeps in one press: one fruit each for a tree of five\n"
        "drag collectSlider 0 1 0 1 0 1 2.5\n"
        "wait 3\n"
        "quit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const engine::Json dump = LastJsonLine(r.out);
    // The 0 also proves that the tree has an entry, since a missing one would give -1.
    EXPECT_EQ(FruitOn(DumpRecord(dump, "MapData"), 1), 0) << DumpRecord(dump, "MapData").dump();
    // Both bounds are 1301, so a single item is counted; how many were gained is left open.
    EXPECT_GT(Held(DumpRecord(dump, "UserDatas"), 1301, 1301), 0) << DumpRecord(dump, "UserDatas").dump();
    const std::string events = Analytics();
    EXPECT_NE(events.find("click_Tree_Finish_1"), std::string::npos) << events;
    EXPECT_NE(events.find("Shake_Tree_Finish_1"), std::string::npos) << events;
}

TEST_F(SideActivityPlay, ATreeSavedMidShakingGrowsFromItsSavedCountAndGivesNoHarvest) {
    // Two fruits are fewer than the five of a full tree, so the game starts with a tree that is
    // partly shaken.
    Seed("MapData", R"({"unlockMapChunks":[0],"mapFruiterDatas":[{"id":1,"fruitCount":2}]})");
    GameRun r = Play(
        "goto Fruiter_1\n"
        "# not full: the HUD offers the refill advert, not the shake button\n"
        "wait 2\n"
        "quit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const engine::Json dump = LastJsonLine(r.out);
    EXPECT_EQ(FruitOn(DumpRecord(dump, "MapData"), 1), 2);
    EXPECT_EQ(Held(DumpRecord(dump, "UserDatas"), 1301, 1301), 0);
    // Continues on the same save, where the tree still has 2 fruits. The tap finds no button to
    // press and the script gives up with status 3, after up to thirty seconds of trying.
    GameRun shake = Play("goto Fruiter_1\ntap collectFruiterButton\nquit\n");
    EXPECT_EQ(shake.status, 3) << "no shake button at a tree that is not full";
}

TEST_F(SideActivityPlay, FishingAtEachJettyLandsACatchInTheBackpack) {
    // Every island has a jetty a player can walk to (islands 1 and 2 open, as after paying).
    for (const char* spot : {"FishingPoint_1", "FishingPoint_3", "FishingPoint_2", "FishingPoint_4"}) {
        SCOPED_TRACE(spot);
        // Every jetty gets its own save folder instead of the fixture's, so a fish caught at one
        // cannot satisfy the check for the next.
        TempDir fresh;
        SeedRecord(fresh.Path(), "MapData", R"({"unlockMapChunks":[0,1,2]})");
        GameRun r = RunScript(fresh,
                              std::string("goto ") + spot +
                                  "\n"
                                  "tap interactiveButton\n"
                                  "wait 1.3\n"
                                  "tap fishedButton\n"
                                  "wait 3\n"
                                  "quit\n",
                              "--dump-saves");
        ASSERT_EQ(r.status, 0) << r.err;
        // The message names the spot, so fishing at a different jetty would not pass.
        EXPECT_NE(r.err.find(std::string("fishing at ") + spot), std::string::npos) << r.err;
        // Any of the items 1201 to 1203 counts as a catch, so the test does not depend on which
        // one bites.
        EXPECT_GT(Held(DumpRecord(LastJsonLine(r.out), "UserDatas"), 1201, 1203), 0) << r.out;
    }
}

TEST_F(SideActivityPlay, AReadSignIsRecordedAndStaysReadAfterARestart) {
    GameRun r = Play(
        "goto Tips_1\n"
        "tap tipsInteractiveButton\n"
        "wait 0.5\n"
        "tap closeButton\n"
        "quit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(DumpRecord(LastJsonLine(r.out), "UserDatas")["tipsLooked"], engine::Json::parse("[1]"));
    // The same sign is read again in a second run on the same save. The list must still be [1] and
    // not [1,1], so a repeated reading adds no entry.
    GameRun again = Play("goto Tips_1\ntap tipsInteractiveButton\nwait 0.5\nquit\n");
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(DumpRecord(LastJsonLine(again.out), "UserDatas")["tipsLooked"], engine::Json::parse("[1]"));
}

TEST_F(SideActivityPlay, AnAdvertClosedEarlyGrantsNothingAndAWholeOneGrantsTheHorn) {
    // Marks the tutorial as finished, so that the script can go straight to the advert button.
    Seed("UserDatas", R"({"guideStep":4,"guideComplete":true})");
    GameRun early = Play(
        "tap collectMapResourceButton\n"
        "tap getRewardButton\n"
        "wait 1\n"
        "# the overlay covers the game: its close button ends the advert before the countdown\n"
        "tap advertCloseButton\n"
        "wait 0.5\n"
        "quit\n");
    ASSERT_EQ(early.status, 0) << early.err;
    // An empty array, not a missing member: the record lists props but holds none.
    EXPECT_EQ(DumpRecord(LastJsonLine(early.out), "UserDatas")["propDatas"], engine::Json::array());
    EXPECT_NE(early.err.find("toast:"), std::string::npos) << "the player is told why";

    // The same taps, but the advert is left alone for 5.5 seconds instead of being closed after
    // about one, which is long enough for it to finish.
    GameRun whole = Play(
        "tap collectMapResourceButton\n"
        "tap getRewardButton\n"
        "wait 5.5\n"
        "quit\n");
    ASSERT_EQ(whole.status, 0) << whole.err;
    // The early run left no props in this save, so the single horn comes from the advert watched
    // to its end.
    EXPECT_EQ(DumpRecord(LastJsonLine(whole.out), "UserDatas")["propDatas"][0]["count"], 1);
    EXPECT_NE(Analytics().find("ad_allcollect"), std::string::npos);
}
