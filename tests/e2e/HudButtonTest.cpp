// Every button of the HUD pressed in the running game, headless, through the same touch path a
// player's finger takes (the script's `tap`). Each row of the table names the button, the script
// lines that bring it on screen, and what proves the press worked: script lines that can only be
// carried out when it did (a widget of the window it opens is tapped) and/or a trace it leaves in
// the log, the analytics or the dumped save. A button that does nothing fails its row.
//
// A HUD button that gains an action gets one row here.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/storage/SqliteStore.h"
#include "support/GameFixture.h"
#include "support/GameRun.h"

namespace fs = std::filesystem;

namespace {

struct HudButtonRow {
    const char* name;    ///< the test's name
    const char* seed;    ///< the "UserDatas" record the run starts from; "" for a new game
    const char* before;  ///< script lines that bring the button on screen
    const char* button;  ///< the HUD widget pressed
    const char* after;   ///< script lines that can only be carried out when the press worked
    /// A trace the press must leave: "log:TEXT", "analytics:TEXT" (found in that file), or
    /// "dump:/Record/json/pointer=JSON" (the value in the dumped save); "" for none.
    const char* expect;
    /// The "BuildingData" record the run starts from; "" for none (every building locked).
    const char* buildings = "";
};

// The tutorial is over in most rows, so that its pointer and holds stay out of the way.
#define TW_DONE R"("guideStep":4,"guideComplete":true)"

const HudButtonRow kRows[] = {
    // name, seed, before, button, after, expect[, buildings]
    {"TalkOpensTheDialogueWhoseEndAcceptsTheTask", "{" TW_DONE "}", "goto NPC_1", "npcInteractiveButton",
     "wait 2.5\ntap nextButton\nwait 2.5\ntap nextButton", "dump:/UserDatas/taksDatas/0/taskID=1"},
    {"ItemCellSelectsItsSlot", "", "", "Item2", "wait 0.2", "dump:/UserDatas/selectItemIndex=2"},
    {"ContextOnATreeOrStoneFellsIt", "{" TW_DONE "}", "near layer:10", "interactiveButton", "near WorldItem",
     ""},
    {"ContextOnAFarmPlotClearsIt", "", "goto ProductionArea_0", "interactiveButton", "wait 0.5",
     "analytics:Guide_1"},
    {"ContextOnALockedBuildingOpensItsUnlockWindow", "{" TW_DONE "}", "goto Building_0", "interactiveButton",
     "tap closeButton", "analytics:Click_Building_0"},
    {"ContextOnAnEmptyUnlockedFarmOpensItsDroneWindow", R"({"resources":[5000,0,0],)" TW_DONE "}",
     "goto Building_0", "interactiveButton", "tap levelUpButton#1\ntap closeButton", "analytics:Building_0_",
     R"({"0":{}})"},
    {"SettingsOpensItsWindow", "", "", "settingButton", "tap closeButton", ""},
    {"BackpackOpensItsWindow", "", "", "openPackerButton", "tap colseButton", ""},
    {"AttackCatchesAWildAnimal", "{" TW_DONE "}", "near layer:15", "attackButton", "wait 1",
     "analytics:Click_Rabbit_"},
    {"CollectAllSpendsAProp", R"({"propDatas":[{"ID":2001,"count":2}],)" TW_DONE "}", "",
     "collectMapResourceButton", "wait 0.5", "dump:/UserDatas/propDatas/0/count=1"},
    {"CollectAllWithoutAHornOffersOneForAnAdvert", "{" TW_DONE "}", "", "collectMapResourceButton",
     "tap getRewardButton\nwait 5.5", "dump:/UserDatas/propDatas/0/count=1"},
    {"HintReadsTheSignAndOpensItsWindow", "{" TW_DONE "}", "goto Tips_1", "tipsInteractiveButton",
     "tap closeButton", "dump:/UserDatas/tipsLooked=[1]"},
    {"ShakeOpensTheShakingWindow", "{" TW_DONE "}", "goto Fruiter_1", "collectFruiterButton",
     "drag collectSlider 0 1 0 1 0 1 2.5\nwait 2", "analytics:Shake_Tree_Finish_1"},
    // The shake button comes back only at a full tree: the advert refilled it.
    {"FruitAdvertRefillsTheTree", "{" TW_DONE "}",
     "goto Fruiter_1\ntap collectFruiterButton\nwait 0.5\ndrag collectSlider 0 1 0 1 0 1 2.5\nwait 2",
     "fruiterADSButton", "wait 5.5\ntap collectFruiterButton", ""},
    {"ContextAtAJettyStartsTheFishingBar", "{" TW_DONE "}", "goto FishingPoint_1", "interactiveButton",
     "wait 1\ntap fishedButton", ""},
    {"CatchLandsWhatTheBarGave", "{" TW_DONE "}", "goto FishingPoint_1\ntap interactiveButton\nwait 1",
     "fishedButton", "wait 2", "log:fishing at FishingPoint_1"},
};

#undef TW_DONE

void PrintTo(const HudButtonRow& row, std::ostream* os) {
    *os << row.name;
}

class HudButton : public ::testing::TestWithParam<HudButtonRow> {
  protected:
    /// The shipped content where every tree and stone falls at the first strike and every wild
    /// animal at the first hit, so that one press shows.
    void SetUp() override {
        content.CopyShippedContent();
        content.FellAtFirstStrike();
        for (const char* animal : {"Animal_Rabbit", "Animal_Boar"})
            content.Rewrite("templates/" + std::string(animal) + ".json", R"("maxHP"\s*:\s*[\d.]+)",
                            "\"maxHP\": 1");
    }

    TempDir content;
    TempDir save;
};

TEST_P(HudButton, PressedInTheRunningGameDoesWhatItSays) {
    const HudButtonRow& row = GetParam();
    if (*row.seed || *row.buildings) {
        std::string error;
        auto store = engine::SqliteStore::Open(save.Path() + "/save.db", &error);
        ASSERT_TRUE(store) << error;
        if (*row.seed) store->Set("UserDatas", row.seed);
        if (*row.buildings) store->Set("BuildingData", row.buildings);
    }
    std::string script;
    if (*row.before) script += std::string(row.before) + "\n";
    script += "wait 0.3\ntap " + std::string(row.button) + "\n";
    if (*row.after) script += std::string(row.after) + "\n";
    script += "wait 0.3\nquit\n";
    GameRun r = RunScript(save, script, "--content " + content.Path() + " --dump-saves");
    ASSERT_EQ(r.status, 0) << "the script:\n" << script << "\nstderr:\n" << r.err;

    const std::string expect = row.expect;
    if (expect.empty()) return;
    const size_t colon = expect.find(':');
    ASSERT_NE(colon, std::string::npos) << "a row's expectation is where:what";
    const std::string where = expect.substr(0, colon);
    const std::string what = expect.substr(colon + 1);
    if (where == "log" || where == "analytics") {
        const std::string file =
            ReadTextFile(fs::path(save.Path()) / (where == "log" ? "tarnwick.log" : "analytics.jsonl"));
        EXPECT_NE(file.find(what), std::string::npos) << where << " lacks \"" << what << "\":\n" << file;
    } else if (where == "dump") {
        const size_t eq = what.rfind('=');
        ASSERT_NE(eq, std::string::npos) << "a dump expectation is /Record/pointer=JSON";
        const std::string path = what.substr(0, eq);
        const size_t slash = path.find('/', 1);
        const engine::Json record = DumpRecord(LastJsonLine(r.out), path.substr(1, slash - 1));
        const engine::Json::json_pointer pointer(slash == std::string::npos ? "" : path.substr(slash));
        ASSERT_TRUE(record.contains(pointer)) << path << " is not in the dump: " << record.dump();
        EXPECT_EQ(record[pointer], engine::Json::parse(what.substr(eq + 1)))
            << path << " in " << record.dump();
    } else {
        FAIL() << "unknown place '" << where << "' in a row's expectation";
    }
}

INSTANTIATE_TEST_SUITE_P(Hud, HudButton, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<HudButtonRow>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
