// The autoplayer plays the real game headless: a short run must reach the first milestones, log
// them with their game time and write the report it promises.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Json.h"
#include "support/GameFixture.h"
#include "support/GameRun.h"

namespace fs = std::filesystem;

namespace {

/// The milestone names of a report, with their seconds.
std::map<std::string, double> MilestonesOf(const engine::Json& report) {
    std::map<std::string, double> out;
    for (const auto& m : report["milestones"]) out[m["name"].get<std::string>()] = m["seconds"].get<double>();
    return out;
}

}  // namespace

TEST(Autoplay, TenMinutesOnSeedSevenReachTheFarmAndIslandOne) {
    TempDir save;
    const fs::path report = fs::path(save.Path()) / "report.json";
    GameRun r = RunGame("--headless --autoplay --seed 7 --frames 36000 --save-dir " + save.Path() +
                            " --autoplay-report " + report.string() + " --dump-saves",
                        save.Path());
    ASSERT_EQ(r.status, 0) << r.err;

    const engine::Json json = engine::Json::parse(ReadTextFile(report), nullptr, false);
    ASSERT_TRUE(json.is_object()) << ReadTextFile(report);
    EXPECT_EQ(json["profile"], "sensible");
    EXPECT_EQ(json["seed"], 7);
    const auto milestones = MilestonesOf(json);
    for (const char* name : {"first sale", "farm unlocked", "island 1 open"})
        EXPECT_TRUE(milestones.count(name)) << name << " not reached: " << json.dump();
    // Milestones are listed in the order they were reached, within the run.
    double last = 0;
    for (const auto& m : json["milestones"]) {
        EXPECT_GE(m["seconds"].get<double>(), last);
        last = m["seconds"].get<double>();
        EXPECT_LE(last, 600.0);
    }

    // What the report says is what the game saved: the farm's record and island 1 open.
    const engine::Json dump = LastJsonLine(r.out);
    EXPECT_TRUE(dump["BuildingData"].contains("0")) << dump["BuildingData"].dump();
    const auto& islands = dump["MapData"]["unlockMapChunks"];
    EXPECT_NE(std::find(islands.begin(), islands.end(), 1), islands.end()) << islands.dump();

    // A sensible player reads the signs it passes.
    EXPECT_FALSE(DumpRecord(dump, "UserDatas")["tipsLooked"].empty()) << dump["UserDatas"].dump();

    // Each milestone is logged with its game time as m:ss.
    const std::string log = ReadTextFile(fs::path(save.Path()) / "tarnwick.log");
    EXPECT_NE(log.find("autoplay: farm unlocked at "), std::string::npos);
    EXPECT_NE(log.find("autoplay: island 1 open at "), std::string::npos);
}

TEST(Autoplay, TheSameSeedPlaysTheSameGame) {
    // Deterministic for a seed: two short runs reach their milestones at the same game times.
    std::string reports[2];
    for (auto& text : reports) {
        TempDir save;
        const fs::path report = fs::path(save.Path()) / "report.json";
        GameRun r = RunGame("--headless --autoplay wander --seed 3 --frames 7200 --save-dir " + save.Path() +
                                " --autoplay-report " + report.string(),
                            save.Path());
        ASSERT_EQ(r.status, 0) << r.err;
        text = ReadTextFile(report);
    }
    EXPECT_EQ(reports[0], reports[1]);
    EXPECT_NE(reports[0].find("\"wander\""), std::string::npos);
}
