// The next-goal line in the real game, headless on the shipped level: a newcomer who ignores the
// tutorial (fells a tree first, which ends it) and then only follows the line reaches the farm.
// The script walks to wherever the line points (`goal`) and presses the keys a player would try
// there: E for the context button, Enter to confirm a window; a key with nothing to press does
// nothing. The goals come from the level's data, so the test names no place but the farm.
#include <gtest/gtest.h>

#include <string>

#include "support/GameFixture.h"
#include "support/GameRun.h"

namespace {

std::string FollowTheLine(int steps) {
    std::string script =
        "# ignore the tutorial: fell the nearest tree first\n"
        "near layer:10\n"
        "key E\n"
        "wait 1.5\n";
    for (int i = 0; i < steps; ++i) script += "goal\nkey E\nwait 1.2\nkey Enter\nwait 0.5\n";
    return script + "quit\n";
}

size_t Find(const std::string& log, const std::string& line) {
    return log.find(line);
}

}  // namespace

TEST(NextGoalPlay, ANewcomerWhoIgnoresTheTutorialReachesTheFarmFollowingOnlyTheLine) {
    TempDir content, save;
    content.CopyShippedContent();
    content.FellAtFirstStrike();
    // A chest's reward window would hold the walk whenever the draws give one: this follows the line.
    content.Rewrite("settings.json", R"("chest(Free|Advert)Weight"\s*:\s*\d+)", "\"chest$1Weight\": 0");
    const GameRun run = RunScript(save, FollowTheLine(90), "--content " + content.Path() + " --dump-saves");

    const std::string& log = run.err;
    const size_t tutorialOver = Find(log, "guide pointer: the tutorial is over");
    const size_t farmGoal = Find(log, "next goal: Building_0");
    const size_t unlocked = Find(log, "window closed: UI_UnLockBuilding");
    ASSERT_NE(farmGoal, std::string::npos) << "the first goal is the farm: " << log;
    ASSERT_NE(tutorialOver, std::string::npos) << "the felled tree ends the tutorial";
    ASSERT_NE(unlocked, std::string::npos) << "the farm's unlock window was reached and closed: " << log;
    EXPECT_LT(farmGoal, unlocked);
    const size_t nextGoal = log.find("next goal: ", unlocked);
    ASSERT_NE(nextGoal, std::string::npos) << "the line moves on once the farm is open";
    const size_t end = log.find('\n', nextGoal);
    EXPECT_NE(log.substr(nextGoal, end - nextGoal), "next goal: Building_0") << "not the farm again";

    const engine::Json dump = LastJsonLine(run.out);
    const engine::Json buildings = DumpRecord(dump, "BuildingData");
    ASSERT_TRUE(buildings.is_object()) << run.out;
    EXPECT_TRUE(buildings.contains("0")) << "the farm is unlocked: " << buildings.dump();
    // Later goals may send the walk where a line cannot reach within its time; the script may end
    // there, but only after the farm.
    if (run.status != 0) {
        const size_t failed = log.find("failed at line");
        ASSERT_NE(failed, std::string::npos) << log;
        EXPECT_GT(failed, unlocked);
    }
}

namespace {

// Every island and building the level could hold: the load drops the IDs that are none.
constexpr const char* kEveryIsland = R"({"unlockMapChunks":[0,1,2,3,4,5,6,7,8,9]})";
std::string Buildings(int from, int to) {
    std::string out = "{";
    for (int id = from; id <= to; ++id) out += (id > from ? "," : "") + ("\"" + std::to_string(id) + "\":{}");
    return out + "}";
}

struct GoalCase {
    const char* name;
    std::string user, map, buildings;
    const char* firstGoal;  ///< the first "next goal: ..." line
};

}  // namespace

TEST(NextGoalPlay, TheFirstGoalFollowsThePriorityTable) {
    const GoalCase cases[] = {
        {"a new game: the farm", "", "", "", "next goal: Building_0"},
        {"a complete task beats every unlock",
         R"({"guideStep":4,"guideComplete":true,"resources":[5000,500,500],)"
         R"("taksDatas":[{"taskID":10,"value":15,"target":15}]})",
         "", "", "next goal: NPC_4"},
        {"the cheapest building first", R"({"guideStep":4,"guideComplete":true,"resources":[0,0,0]})", "", "",
         "next goal: Building_0"},
        {"a building that can be paid beats a cheaper one that cannot",
         R"({"guideStep":4,"guideComplete":true,"resources":[640,60,40]})", "", Buildings(0, 0),
         "next goal: Building_1"},
        {"with the open islands' buildings unlocked: the bridge",
         R"({"guideStep":4,"guideComplete":true,"resources":[0,0,0]})", "", Buildings(0, 1),
         "next goal: IslandLinkPoint_1"},
        {"a building on a closed island is no goal, the bridge beyond an open one is",
         R"({"guideStep":4,"guideComplete":true,"resources":[0,0,0]})", R"({"unlockMapChunks":[0,1]})",
         Buildings(0, 2), "next goal: IslandLinkPoint_2"},
        {"everything open: no goal, the line hides", R"({"guideStep":4,"guideComplete":true})", kEveryIsland,
         Buildings(0, 9), "next goal: none, everything is open"},
    };
    for (const GoalCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir save;
        if (!std::string(c.user).empty()) SeedRecord(save.Path(), "UserDatas", c.user);
        if (!c.map.empty()) SeedRecord(save.Path(), "MapData", c.map);
        if (!c.buildings.empty()) SeedRecord(save.Path(), "BuildingData", c.buildings);
        const GameRun run = RunScript(save, "wait 1\nquit\n");
        ASSERT_EQ(run.status, 0) << run.err;
        const size_t at = run.err.find("next goal: ");
        ASSERT_NE(at, std::string::npos) << run.err;
        EXPECT_EQ(run.err.substr(at, run.err.find('\n', at) - at), c.firstGoal);
    }
}
