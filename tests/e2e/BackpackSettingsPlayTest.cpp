// The backpack and settings windows played headless through the HUD on the shipped game: selling
// a stack from the backpack, the music switch kept across a restart, and quitting from the
// settings window, which ends the game and writes the records.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Json.h"
#include "support/GameFixture.h"
#include "support/GameRun.h"

namespace fs = std::filesystem;

namespace {

// Each test has its own save directory: Seed() writes a record into it, Play() runs the game on it
// as a separate process, and User() reads the result from the dump. Two Play() calls in one test
// are two sessions of the same player.
class WindowPlay : public ::testing::Test {
  protected:
    // Must come before Play(), since the game reads its records when it starts.
    void Seed(const std::string& userData) { SeedRecord(save.Path(), "UserDatas", userData); }
    GameRun Play(const std::string& script) { return RunScript(save, script, "--dump-saves"); }
    // The dump is the last JSON line on standard output, so other output ahead of it does no harm.
    static engine::Json User(const GameRun& r) { return DumpRecord(LastJsonLine(r.out), "UserDatas"); }

    TempDir save;
};

TEST_F(WindowPlay, TheSelectedStackSoldFromTheBackpackPaysItsPrice) {
    // The tutorial is seeded as finished, so it plays no part in the run. The first number of
    // `resources` is the gold.
    Seed(R"({"resources":[10,0,0],"guideStep":4,"guideComplete":true,
             "userItemDatas":[{"id":1301,"count":4},{"id":1001,"count":2}]})");
    // No slot is tapped before the sale, so it depends on the first slot being the selected one
    // when the window opens.
    GameRun r = Play(
        "wait 0.3\n"
        "tap openPackerButton\n"
        "tap sellButotn\n"
        "tap confirmToContinueButton\n"
        "wait 0.3\n"
        "tap colseButton\n"
        "wait 0.3\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const engine::Json user = User(r);
    // The whole stack goes at once: 10 gold and four apples at 4 make 26.
    EXPECT_EQ(user["resources"][0].get<int>(), 10 + 4 * 4) << "four apples at 4 gold: " << user.dump();
    // An id of -1 marks an empty slot. The sale leaves a hole, and the second stack does not move
    // up into it.
    EXPECT_EQ(user["userItemDatas"][0]["id"].get<int>(), -1) << "the first slot was sold";
    EXPECT_EQ(user["userItemDatas"][1]["id"].get<int>(), 1001) << "the second is kept";
}

TEST_F(WindowPlay, SlotsThatCannotBeShownAreEmptiedWhenReadAndNamedInTheLog) {
    // One slot for each case: an id that no item has, a count below 1, and a good stack of two
    // apples.
    Seed(R"({"resources":[10,0,0],"guideStep":4,"guideComplete":true,
             "userItemDatas":[{"id":9999,"count":5},{"id":1301,"count":-3},{"id":1301,"count":2}]})");
    // The first sale is aimed at the emptied slot 0 and must pay nothing. PackItem2 is the third
    // slot, counted from 0, and its two apples bring the gold from 10 to 18.
    GameRun r = Play(
        "wait 0.3\n"
        "tap openPackerButton\n"
        "tap sellButotn\n"
        "tap confirmToContinueButton\n"
        "tap PackItem2\n"
        "tap sellButotn\n"
        "tap confirmToContinueButton\n"
        "tap colseButton\n"
        "wait 0.3\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const engine::Json user = User(r);
    EXPECT_EQ(user["resources"][0].get<int>(), 10 + 2 * 4)
        << "only the good slot sold (apples at 4): " << user.dump();
    // The record's reader empties a slot with an unknown item or a count below 1.
    EXPECT_EQ(user["userItemDatas"][0], engine::Json::parse(R"({"id":-1,"count":0})"));
    EXPECT_EQ(user["userItemDatas"][1], engine::Json::parse(R"({"id":-1,"count":0})"));
    const std::string log = ReadTextFile(fs::path(save.Path()) / "tarnwick.log");
    // The log line gives the record, the slot, the field and the value that was turned down, so a
    // damaged save can be traced.
    EXPECT_NE(log.find(R"(record "UserDatas": userItemDatas[0].id = 9999 is no item)"), std::string::npos)
        << log;
    EXPECT_NE(log.find(R"(record "UserDatas": userItemDatas[1].count = -3)"), std::string::npos) << log;
}

TEST_F(WindowPlay, MusicSwitchedOffStaysOffAfterARestart) {
    // Nothing is seeded: a new game starts with the music on, so one tap on the toggle switches it
    // off.
    GameRun off = Play(
        "wait 0.3\n"
        "tap settingButton\n"
        "tap audioToggle\n"
        "tap closeButton\n"
        "wait 0.3\n");
    ASSERT_EQ(off.status, 0) << off.err;
    EXPECT_FALSE(User(off)["enableMusic"].get<bool>()) << User(off).dump();

    // The next session opens with the switch off: one tap turns the music back on.
    GameRun on = Play(
        "wait 0.3\n"
        "tap settingButton\n"
        "tap audioToggle\n"
        "tap closeButton\n"
        "wait 0.3\n");
    ASSERT_EQ(on.status, 0) << on.err;
    // If the switch had been lost between the sessions, the music would have started on again and
    // this single tap would have turned it off.
    EXPECT_TRUE(User(on)["enableMusic"].get<bool>()) << User(on).dump();
}

TEST_F(WindowPlay, QuittingFromTheSettingsWindowEndsTheGameAndWritesTheRecords) {
    // The long wait at the end gives the quit time to take effect while the script still has
    // something left to do.
    GameRun r = Play(
        "wait 0.3\n"
        "tap settingButton\n"
        "tap audioToggle\n"
        "tap quitGameButton\n"
        "tap quitContinueButton\n"
        "wait 20\n");
    // The game ended on its own, before the script's last line.
    EXPECT_EQ(r.status, 3) << r.err;
    // The wait is the sixth line of the script, so the message shows that every tap before it was
    // carried out.
    EXPECT_NE(r.err.find("ended before the script did, at line 6"), std::string::npos) << r.err;
    // The toggle was tapped just before quitting and music is on by default, so false can only
    // come from a record written after that tap.
    EXPECT_FALSE(User(r)["enableMusic"].get<bool>()) << "the quit wrote the record: " << r.out;
    EXPECT_NE(ReadTextFile(fs::path(save.Path()) / "tarnwick.log").find("quit: the player left"),
              std::string::npos);
}

TEST_F(WindowPlay, BackToGameClosesTheQuitConfirmationAndTheWindow) {
    // The last two taps are the real check: they need the HUD's backpack button, which the
    // settings window and its confirmation must no longer cover.
    GameRun r = Play(
        "wait 0.3\n"
        "tap settingButton\n"
        "tap quitGameButton\n"
        "tap backToGameButton\n"
        "tap openPackerButton\n"
        "tap colseButton\n");
    EXPECT_EQ(r.status, 0) << "the HUD is reachable again: " << r.err;
}

}  // namespace
