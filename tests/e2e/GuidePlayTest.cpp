// The tutorial pointer in the real game, headless, from saves seeded at each tutorial step: the
// log names the pointer's target whenever it changes, a step without a target parks the pointer,
// and a step completed by play moves it on with the step's analytics event.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/GameFixture.h"
#include "support/GameRun.h"

namespace fs = std::filesystem;

namespace {

// One row of the parameterised test. `name` becomes part of the test's name, so it must be unique
// and made of letters, digits or underscores.
struct PointerCase {
    const char* name;
    const char* seed;     ///< the "UserDatas" record; "" for a new game
    const char* logLine;  ///< the line the pointer leaves in the log
};

// Steps 1 and 2 appear twice, because their target depends on what the player holds: with
// something to sell or gold to pay the pointer has a goal, without it the pointer is parked. The
// step 3 line stops after the arrow, as any tree or stone will do.
const PointerCase kCases[] = {
    {"NewGamePointsAtPlotZero", "", "guide pointer: step 0 -> ProductionArea_0"},
    {"StepOneWithAnItemPointsAtTheShop", R"({"guideStep":1,"userItemDatas":[{"id":1301,"count":2}]})",
     "guide pointer: step 1 -> Shop"},
    {"StepOneWithAnEmptyBackpackIsParked", R"({"guideStep":1})",
     "guide pointer: step 1 -> none, parked at (500, 500)"},
    {"StepTwoWithGoldPointsAtIslandOnesLinkPoint", R"({"guideStep":2,"resources":[40,0,0]})",
     "guide pointer: step 2 -> IslandLinkPoint_1"},
    {"StepTwoWithoutGoldIsParked", R"({"guideStep":2,"resources":[0,0,0]})",
     "guide pointer: step 2 -> none, parked at (500, 500)"},
    {"StepThreePointsAtATreeOrStone", R"({"guideStep":3})", "guide pointer: step 3 -> "},
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PointerCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const PointerCase& c, std::ostream* os) {
    *os << c.name;
}

/// The shipped content where every tree and stone falls at the first strike.
class GuidePlay : public ::testing::Test {
  protected:
    void SetUp() override {
        // The copy comes first, because the next call changes the copied content and not the
        // shipped one.
        content.CopyShippedContent();
        content.FellAtFirstStrike();
    }
    void Seed(const std::string& userData) {
        // An empty string writes no record at all, which is how a case asks for a new game.
        if (!userData.empty()) SeedRecord(save.Path(), "UserDatas", userData);
    }
    GameRun Play(const std::string& script) {
        return RunScript(save, script, "--content " + content.Path() + " --dump-saves");
    }
    // Reads the file as it stands, so it is called after Play() has returned and the game has
    // ended.
    std::string Log() const { return ReadTextFile(fs::path(save.Path()) / "tarnwick.log"); }
    std::string Analytics() const { return ReadTextFile(fs::path(save.Path()) / "analytics.jsonl"); }

    TempDir content;
    TempDir save;
};

// Adds only the parameter interface to the fixture. TestWithParam would bring in a second
// ::testing::Test base beside the one GuidePlay already has.
class GuidePointerAtStep : public GuidePlay, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(GuidePointerAtStep, TheLogNamesItsTarget) {
    Seed(GetParam().seed);
    GameRun r = Play("wait 1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string log = Log();
    EXPECT_NE(log.find(GetParam().logLine), std::string::npos) << log;
    // The expected line for step 3 is also the start of "step 3 -> none", so the check above would
    // accept a parked pointer; this one rules it out.
    EXPECT_EQ(log.find("guide pointer: step 3 -> none"), std::string::npos)
        << "a tree or stone is near the start";
}

INSTANTIATE_TEST_SUITE_P(Steps, GuidePointerAtStep, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PointerCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(GuidePlay, ClearingPlotZeroMovesThePointerOnWithGuideOne) {
    // No Seed() call: the run begins as a new game at step 0.
    GameRun r = Play(
        "goto ProductionArea_0\n"
        "tap interactiveButton\n"
        "wait 1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string log = Log();
    const size_t first = log.find("guide pointer: step 0 -> ProductionArea_0");
    // Only the start of the line is looked for, since the target of step 1 depends on whether
    // clearing the plot put an item into the backpack.
    const size_t next = log.find("guide pointer: step 1 -> ");
    ASSERT_NE(first, std::string::npos) << log;
    ASSERT_NE(next, std::string::npos) << log;
    // find() gives the first place of each line, so comparing the two positions compares the order
    // in which they were logged.
    EXPECT_LT(first, next);
    // The event carries the number of the step reached: finishing step 0 reports Guide_1, and
    // finishing step 3 reports Guide_4.
    EXPECT_NE(Analytics().find("\"Guide_1\""), std::string::npos) << Analytics();
}

TEST_F(GuidePlay, SellingAtTheShopMovesThePointerToIslandOneWithGuideTwo) {
    // Starts at step 1 with two apples to sell, so the clearing of plot zero is skipped.
    Seed(R"({"guideStep":1,"userItemDatas":[{"id":1301,"count":2}]})");
    GameRun r = Play(
        "goto Shop\n"
        "wait 4\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string log = Log();
    const size_t shop = log.find("guide pointer: step 1 -> Shop");
    // The link point is named only while the player has gold; with none, step 2 would log a parked
    // pointer instead.
    const size_t island = log.find("guide pointer: step 2 -> IslandLinkPoint_1");
    ASSERT_NE(shop, std::string::npos) << log;
    ASSERT_NE(island, std::string::npos) << log;
    EXPECT_LT(shop, island);
    const std::string events = Analytics();
    EXPECT_NE(events.find("\"Guide_2\""), std::string::npos) << events;
    EXPECT_EQ(events.find("\"Guide_1\""), std::string::npos) << "no earlier step is reported: " << events;
}

TEST_F(GuidePlay, UsingUpATreeOrStoneEndsTheTutorialAndHidesThePointer) {
    Seed(R"({"guideStep":3})");
    // The content was changed so that one strike fells anything, which is why a single tap is
    // enough to use up the target on layer 10.
    GameRun r = Play(
        "near layer:10\n"
        "tap interactiveButton\n"
        "wait 1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string log = Log();
    EXPECT_NE(log.find("guide pointer: the tutorial is over"), std::string::npos) << log;
    EXPECT_NE(Analytics().find("\"Guide_4\""), std::string::npos) << Analytics();
    const engine::Json user = LastJsonLine(r.out)["UserDatas"];
    // The record may stand in the dump as an object or as a string holding JSON, and both forms
    // are brought to an object here.
    const engine::Json record = user.is_string() ? engine::Json::parse(user.get<std::string>()) : user;
    EXPECT_TRUE(record["guideComplete"].get<bool>()) << record.dump();
}

TEST_F(GuidePlay, TheWholeTutorialPlayedThroughLeadsStepByStepWithItsEventsInOrder) {
    // Only the gold is seeded, enough to pay for island 1 on the way, so the tutorial itself still
    // starts from step 0.
    Seed(R"({"resources":[1000,0,0]})");
    GameRun r = Play(
        "goto ProductionArea_0\n"
        "tap interactiveButton\n"
        "wait 1\n"
        "goto Shop\n"
        "wait 2\n"
        "goto IslandLinkPoint_1\n"
        "wait 4\n"
        "near layer:10\n"
        "tap interactiveButton\n"
        "wait 1\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string events = Analytics();
    size_t at = 0;
    for (const char* event : {"\"Guide_1\"", "\"Guide_2\"", "\"Guide_3\"", "\"Guide_4\""}) {
        // Each search starts where the last event was found, so a hit proves the order too. An
        // event logged too early is not found and fails the test.
        const size_t found = events.find(event, at);
        ASSERT_NE(found, std::string::npos) << event << " after the earlier steps: " << events;
        at = found;
    }
    const std::string log = Log();
    // The log is a different text from the events, so the position has to start again from 0.
    at = 0;
    for (const char* line : {"guide pointer: step 0 -> ProductionArea_0", "guide pointer: step 1 -> ",
                             "guide pointer: step 2 -> IslandLinkPoint_1", "guide pointer: step 3 -> ",
                             "guide pointer: the tutorial is over"}) {
        const size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << "\"" << line << "\" in order: " << log;
        at = found;
    }
    // Searched from the beginning: the toast must appear, but its place among the pointer lines is
    // left open.
    EXPECT_NE(log.find("toast: 新岛屿开放啦！"), std::string::npos)
        << "the opening of island 1 is celebrated";
}

}  // namespace
