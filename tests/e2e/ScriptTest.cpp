// The real game driven headless by scripts (--script): the exit status of scripts that end, fail
// to read or cannot be carried out, and whole plays on the shipped level checked in the dumped
// save and the analytics log.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/core/Json.h"
#include "support/GameFixture.h"
#include "support/GameRun.h"

namespace fs = std::filesystem;

namespace {

// Gives the game small text scripts and checks how the run ends and what it leaves behind. The
// first tests cover the exit status: 0 for a script that runs to its end, 3 for one that is
// missing, cannot be parsed, gets stuck or is cut short, with the place named on stderr. The
// LevelPlay tests then play on a changed copy of the content and look for results in the dumped
// user record and the analytics log.
TEST(ScriptRunExit, AScriptThatEndsQuitsTheGameNormally) {
    TempDir save;
    GameRun r = RunScript(save, "# just look\nwait 1\n", "--dump-saves");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(LastJsonLine(r.out)["UserDatas"].is_object()) << "the quit wrote the records";
}

TEST(ScriptRunExit, AnUnreadableScriptExitsWithThreeNamingTheLine) {
    TempDir save;
    GameRun r = RunScript(save, "wait 1\nfly 2 3\n");
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("unknown command 'fly'"), std::string::npos) << r.err;
}

TEST(ScriptRunExit, AMissingScriptFileExitsWithThree) {
    TempDir save;
    // The command is built by hand because RunScript takes the text of a script, whereas here the
    // file must not exist.
    const std::string cmd = std::string(TARNWICK_BINARY) + " --headless --save-dir " + save.Path() +
                            " --script " + save.Path() + "/none.txt 2>" + save.Path() + "/stderr.txt";
    const int status = std::system(cmd.c_str());
    // std::system returns a wait status, from which the exit code has to be extracted.
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_NE(ReadTextFile(fs::path(save.Path()) / "stderr.txt").find("none.txt"), std::string::npos);
}

TEST(ScriptRunExit, ALineThatCannotBeCarriedOutWithinThirtySecondsExitsWithThree) {
    TempDir save;
    GameRun r = RunScript(save, "wait 0.5\n\ngoto NoSuchPlace\nquit\n", "--dump-saves");
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_NE(r.err.find("line 3 (goto NoSuchPlace)"), std::string::npos) << r.err;
    EXPECT_TRUE(LastJsonLine(r.out)["UserDatas"].is_object()) << "the records are still written";
}

TEST(ScriptRunExit, ARunThatEndsBeforeTheScriptExitsWithThree) {
    TempDir save;
    GameRun r = RunScript(save, "wait 60\n", "--frames 300");
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("before the script did, at line 1"), std::string::npos) << r.err;
}

// ---- plays on the shipped level ---------------------------------------------------------------

/// A copy of the shipped content where every tree and stone falls at the first strike and every
/// wild animal at the first hit, so that a script knows how many taps a felling takes.
class LevelPlay : public ::testing::Test {
  protected:
    // The copy has to come first, since the edited files then replace their counterparts in it.
    // The shipped files are only read.
    void SetUp() override {
        const fs::path shipped = fs::path(TARNWICK_SOURCE_DIR) / "content";
        if (!fs::exists(shipped / "level" / "Level.json") ||
            !fs::exists(shipped / "ui" / "UI_ControlMenu.json"))
            GTEST_SKIP() << "the level or the HUD is not in the content yet";
        content.CopyShippedContent();
        const fs::path resources = fs::path(content.Path()) / "tables" / "Store_ResourceConfig.json";
        // Sets every Endurance in the table to 1, whatever number stood there, and leaves the rest
        // of the text as it was.
        content.Write("tables/Store_ResourceConfig.json",
                      std::regex_replace(ReadTextFile(resources), std::regex(R"("Endurance"\s*:\s*\d+)"),
                                         "\"Endurance\": 1"));
        for (const char* animal : {"Animal_Rabbit", "Animal_Boar"}) {
            const fs::path t = fs::path(content.Path()) / "templates" / (std::string(animal) + ".json");
            // A template that is not there is passed over. The pattern also takes decimals, so a
            // value such as 12.5 is replaced whole.
            if (fs::exists(t))
                content.Write("templates/" + std::string(animal) + ".json",
                              std::regex_replace(ReadTextFile(t), std::regex(R"("maxHP"\s*:\s*[\d.]+)"),
                                                 "\"maxHP\": 1"));
        }
    }
    // Each run uses the fixture's save folder, where Analytics later finds the log, so Analytics
    // has something to read only after a Play.
    GameRun Play(const std::string& script) {
        return RunScript(save, script, "--content " + content.Path() + " --dump-saves");
    }
    std::string Analytics() { return ReadTextFile(fs::path(save.Path()) / "analytics.jsonl"); }

    // googletest builds a new fixture for each test, so no test sees the content or save of
    // another.
    TempDir content;
    TempDir save;
};

TEST_F(LevelPlay, ANewPlayerFellsTheNearestTreeOrStoneAndCollectsItsDrops) {
    // One tap is enough because SetUp lowered Endurance to 1. The second "near" walks to the
    // dropped item, and the wait leaves time for it to be collected.
    GameRun r = Play(
        "# from a new game: the nearest tree or stone\n"
        "near layer:10\n"
        "tap interactiveButton\n"
        "wait 0.3\n"
        "near WorldItem\n"
        "wait 2.5\n"
        "quit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const engine::Json user = LastJsonLine(r.out)["UserDatas"];
    ASSERT_TRUE(user.is_object()) << r.out;
    const auto& res = user["resources"];
    // The size is checked first because the next line reads entries 1 and 2.
    ASSERT_EQ(res.size(), 3u);
    // The nearest target may be a tree or a stone, so the sum is tested and either material will
    // do.
    EXPECT_GT(res[1].get<int>() + res[2].get<int>(), 0) << "wood or stone gained: " << res.dump();
}

TEST_F(LevelPlay, AttackingAWildAnimalMakesItDropItsGoodsForThePlayer) {
    GameRun r = Play(
        "# wait for a wild animal and catch it\n"
        "near layer:15\n"
        "tap attackButton\n"
        "wait 3\n"
        "quit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(Analytics().find("Click_Rabbit_"), std::string::npos) << "the catch was reported";
    const engine::Json user = LastJsonLine(r.out)["UserDatas"];
    ASSERT_TRUE(user.is_object()) << r.out;
    bool gained = false;
    // An empty slot has the id -1, so any id from 0 up means that an item is held.
    for (const auto& slot : user["userItemDatas"]) gained = gained || slot["id"].get<int>() >= 0;
    const auto& res = user["resources"];
    // The first resource counts as a gain only above 10, the other two from 1. With an empty
    // backpack, [10,0,0] fails and [11,0,0] passes.
    gained = gained || res[0].get<int>() > 10 || res[1].get<int>() > 0 || res[2].get<int>() > 0;
    EXPECT_TRUE(gained) << "its goods reached the player: " << user.dump();
}

}  // namespace
