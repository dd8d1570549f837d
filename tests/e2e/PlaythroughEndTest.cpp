// The end of the first playthrough in the real game, headless on the shipped level: with every
// island open and every building but the farm unlocked, unlocking the farm is the end. The closing
// celebration then opens the summary once, the record keeps the playthrough finished with its
// figures, and a later start celebrates nothing. The settings window's journey button opens the
// summary at any time.
#include <gtest/gtest.h>

#include <string>

#include "support/GameFixture.h"
#include "support/GameRun.h"

namespace {

constexpr const char* kEveryIslandOpen = R"({"unlockMapChunks":[0,1,2,3,4,5,6,7,8,9]})";
// Builds the object for the BuildingData record, with one empty entry per ID and both ends
// included. The comma goes before each entry but the first, so 1 to 3 gives
// {"1":{},"2":{},"3":{}}, and a `from` above `to` gives {}.
std::string UnlockedBuildings(int from, int to) {
    std::string out = "{";
    for (int id = from; id <= to; ++id) out += (id > from ? "," : "") + ("\"" + std::to_string(id) + "\":{}");
    return out + "}";
}

// Counts matches anywhere in the log, not whole lines, so a longer line that contains the text
// counts too. The search resumes one character past the start of each hit.
int Occurrences(const std::string& log, const std::string& line) {
    int n = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
    return n;
}

// GoogleTest makes a new fixture object for each test, so no test sees another's save folder,
// while the runs inside one test share it and a second run loads what the first one saved.
class PlaythroughEnd : public ::testing::Test {
  protected:
    // Must run before the game starts, since the records are what it loads. `figures` is spliced
    // in behind the resources member, so it is either empty or starts with a comma. Building 0,
    // the farm, is left out of the unlocked ones and so remains the one unlock to make.
    void SeedAllButTheFarm(const std::string& figures) {
        SeedRecord(save.Path(), "UserDatas",
                   R"({"guideStep":4,"guideComplete":true,"resources":[5000,500,500])" + figures + "}");
        SeedRecord(save.Path(), "MapData", kEveryIslandOpen);
        SeedRecord(save.Path(), "BuildingData", UnlockedBuildings(1, 9));
    }
    TempDir save;
};

}  // namespace

TEST_F(PlaythroughEnd, TheLastUnlockCelebratesOnceAndALaterStartDoesNot) {
    SeedAllButTheFarm(R"(,"playSeconds":4000,"treesFelled":12,"goldEarned":900)");
    // The two similar button names are both meant: continuButton confirms the unlock window,
    // continueButton closes the summary. The wait of 4 seconds lets the summary open before it is
    // tapped.
    const GameRun first = RunScript(save,
                                    "goto Building_0\n"
                                    "tap interactiveButton\n"
                                    "wait 1\n"
                                    "tap continuButton\n"
                                    "# the farm's own confetti, then the closing celebration\n"
                                    "wait 4\n"
                                    "tap continueButton\n"
                                    "wait 1\n"
                                    "quit\n",
                                    "--dump-saves");
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(Occurrences(first.err, "playthrough finished"), 1) << first.err;
    EXPECT_EQ(Occurrences(first.err, "window open: UI_PlaySummary"), 1)
        << "the celebration opened the summary";
    EXPECT_EQ(Occurrences(first.err, "window closed: UI_PlaySummary"), 1)
        << "and its continue button closed it";
    const engine::Json user = DumpRecord(LastJsonLine(first.out), "UserDatas");
    ASSERT_TRUE(user.is_object()) << first.out;
    EXPECT_EQ(user["playFinished"], true);
    EXPECT_EQ(user["treesFelled"], 12);
    EXPECT_GE(user["playSeconds"].get<int>(), 4000) << "the seconds of this session came on top";
    EXPECT_EQ(user["goldEarned"], 900) << "paying for the farm earns nothing";

    // A later start: nothing left to unlock, and the end was celebrated already.
    const GameRun second = RunScript(save, "wait 6\nquit\n", "--dump-saves");
    ASSERT_EQ(second.status, 0) << second.err;
    // The second run waits 6 seconds, longer than the first needed to show the summary, so a
    // repeated celebration would have reached the log.
    EXPECT_EQ(Occurrences(second.err, "playthrough finished"), 0) << second.err;
    EXPECT_EQ(Occurrences(second.err, "window open: UI_PlaySummary"), 0);
    const engine::Json after = DumpRecord(LastJsonLine(second.out), "UserDatas");
    EXPECT_EQ(after["playFinished"], true);
    // Compared with the first run's dump and not the seeded 4000, because that session added its
    // own seconds before the end.
    EXPECT_EQ(after["playSeconds"], user["playSeconds"]) << "the figures stand still after the end";
}

TEST_F(PlaythroughEnd, AnUnlockThatLeavesSomethingClosedIsNoEnd) {
    // No map or building record is seeded, so the farm's unlock leaves other islands and buildings
    // closed.
    SeedRecord(save.Path(), "UserDatas",
               R"({"guideStep":4,"guideComplete":true,"resources":[5000,500,500]})");
    const GameRun run = RunScript(save,
                                  "goto Building_0\n"
                                  "tap interactiveButton\n"
                                  "wait 1\n"
                                  "tap continuButton\n"
                                  "wait 4\n"
                                  "quit\n",
                                  "--dump-saves");
    ASSERT_EQ(run.status, 0) << run.err;
    // Shows that the unlock really took place; without it, the zero counts below would also hold
    // for a run that never got to the farm.
    EXPECT_NE(run.err.find("window closed: UI_UnLockBuilding"), std::string::npos) << run.err;
    EXPECT_EQ(Occurrences(run.err, "playthrough finished"), 0);
    EXPECT_EQ(Occurrences(run.err, "window open: UI_PlaySummary"), 0);
    const engine::Json user = DumpRecord(LastJsonLine(run.out), "UserDatas");
    EXPECT_EQ(user["playFinished"], false);
    // The seeded record has no playSeconds, so a value above 0 was counted in this run.
    EXPECT_GT(user["playSeconds"].get<int>(), 0) << "the clock runs from the first start";
}

TEST_F(PlaythroughEnd, TheSettingsJourneyButtonOpensTheSummaryBeforeAndAfterTheEnd) {
    for (const char* finished : {"false", "true"}) {
        SCOPED_TRACE(std::string("finished ") + finished);
        // A folder for each pass instead of the fixture's `save`, so that nothing saved in the
        // first pass reaches the second.
        TempDir dir;
        SeedRecord(dir.Path(), "UserDatas",
                   std::string(R"({"guideStep":4,"guideComplete":true,"fishCaught":3,"playFinished":)") +
                       finished + "}");
        // The second tap on summaryButton comes without reopening the settings, so it also needs
        // Escape to close the summary alone and leave the settings window below it open.
        const GameRun run = RunScript(dir,
                                      "tap settingButton\n"
                                      "wait 1\n"
                                      "tap summaryButton\n"
                                      "wait 1\n"
                                      "key Escape\n"
                                      "wait 0.5\n"
                                      "tap summaryButton\n"
                                      "wait 1\n"
                                      "tap continueButton\n"
                                      "wait 0.5\n"
                                      "quit\n");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Occurrences(run.err, "window open: UI_PlaySummary"), 2) << run.err;
        EXPECT_EQ(Occurrences(run.err, "window closed: UI_PlaySummary"), 2)
            << "Escape and the continue button";
    }
}
