// The keys that saves and content hold stay as they are when the code's names change: the game
// still reads every key it read in version 1.1.6, and a save written by 1.1.6 loads unchanged.
// The kept copies live in tests/e2e/stored_keys/ (taken with the 1.1.6 build: `--list-keys`, and
// the save of a sensible autoplay of seed 7 after 80,000 frames, with its own dump after one frame).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "engine/core/Json.h"
#include "support/GameFixture.h"
#include "support/GameRun.h"

namespace fs = std::filesystem;

namespace {

const fs::path kStoredKeysDir = fs::path(TARNWICK_SOURCE_DIR) / "tests/e2e/stored_keys";

std::set<std::string> StoredKeyLines(const std::string& text) {
    std::set<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.insert(line);
    return lines;
}

/// Where `actual` lacks or differs from what `kept` holds, one line each. Members `actual` has
/// beyond `kept` (a later version's additions) are allowed; lists must match element by element.
void SavedRecordDifferences(const engine::Json& kept, const engine::Json& actual, const std::string& path,
                            std::vector<std::string>& out) {
    if (kept.is_object()) {
        if (!actual.is_object()) {
            out.push_back(path + ": " + kept.dump().substr(0, 80) + " became " + actual.dump().substr(0, 80));
            return;
        }
        for (auto it = kept.begin(); it != kept.end(); ++it) {
            if (!actual.contains(it.key()))
                out.push_back(path + "." + it.key() + ": missing");
            else
                SavedRecordDifferences(it.value(), actual[it.key()], path + "." + it.key(), out);
        }
    } else if (kept.is_array()) {
        if (!actual.is_array() || actual.size() != kept.size()) {
            out.push_back(path + ": " + kept.dump().substr(0, 80) + " became " + actual.dump().substr(0, 80));
            return;
        }
        for (size_t i = 0; i < kept.size(); ++i)
            SavedRecordDifferences(kept[i], actual[i], path + "[" + std::to_string(i) + "]", out);
    } else if (kept != actual) {
        out.push_back(path + ": " + kept.dump() + " became " + actual.dump());
    }
}

}  // namespace

TEST(StoredKeys, EveryKeyTheGameReadBeforeItStillReads) {
    TempDir save;
    GameRun r = RunGame("--list-keys", save.Path());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::set<std::string> now = StoredKeyLines(r.out);
    std::string lost;
    for (const std::string& key : StoredKeyLines(ReadTextFile(kStoredKeysDir / "keys-1.1.6.txt")))
        if (!now.count(key)) lost += "\n  " + key;
    EXPECT_TRUE(lost.empty()) << "keys no longer read or written (a renamed member or class needs its "
                                 "stored key written beside it):"
                              << lost;
    // The keyed forms themselves: the corrected names must not have leaked into the keys.
    for (const char* key :
         {"record UserDatas.taksDatas", "table Store_DropConfig.TotaleWeight",
          "table Store_BuildingConfig.BuildingCostTpye", "table Store_DroneLevelConfig.CollectDurction",
          "window UI_ResouceBar layout UI_ResouceBar"})
        EXPECT_TRUE(now.count(key)) << key;
}

TEST(StoredKeys, ASaveWrittenByTheEarlierVersionLoadsUnchanged) {
    TempDir save;
    fs::copy_file(kStoredKeysDir / "save-1.1.6.db", fs::path(save.Path()) / "save.db");
    GameRun r = RunGame("--headless --frames 1 --dump-saves --save-dir " + save.Path(), save.Path());
    ASSERT_EQ(r.status, 0) << r.err;
    const engine::Json kept = engine::Json::parse(ReadTextFile(kStoredKeysDir / "save-1.1.6.dump.json"));
    const engine::Json now = LastJsonLine(r.out);
    ASSERT_TRUE(now.is_object()) << r.out;
    std::vector<std::string> differences;
    SavedRecordDifferences(kept, now, "dump", differences);
    std::string shown;
    for (const std::string& d : differences) shown += "\n  " + d;
    EXPECT_TRUE(differences.empty()) << "the earlier version's save changed on load:" << shown;
    // What the kept save holds, so the comparison covers every kind of member.
    EXPECT_EQ(kept["UserDatas"]["taksDatas"][0]["taskID"], 8);
    EXPECT_EQ(kept["BuildingData"]["1"]["animalDatas"].size(), 4u);
    EXPECT_EQ(kept["MapData"]["unlockMapChunks"].size(), 3u);
}

// Members added to the player's record since 1.1.6, all after its earlier members: the figures of
// the first playthrough. An older save has none of them and reads each as zero.
TEST(StoredKeys, ThePlayerRecordGainedOnlyTheFirstPlaythroughFiguresAndAnOldSaveReadsThemAsZero) {
    const std::vector<std::string> added = {"fishCaught",  "fruitShaken",  "goldEarned",    "playFinished",
                                            "playSeconds", "stonesBroken", "tasksHandedIn", "treesFelled"};
    TempDir keys;
    GameRun listed = RunGame("--list-keys", keys.Path());
    ASSERT_EQ(listed.status, 0) << listed.err;
    const std::set<std::string> kept = StoredKeyLines(ReadTextFile(kStoredKeysDir / "keys-1.1.6.txt"));
    std::vector<std::string> gained;
    const std::string prefix = "record UserDatas.";
    for (const std::string& key : StoredKeyLines(listed.out))
        if (key.rfind(prefix, 0) == 0 && !kept.count(key)) gained.push_back(key.substr(prefix.size()));
    EXPECT_EQ(gained, added);

    TempDir save;
    fs::copy_file(kStoredKeysDir / "save-1.1.6.db", fs::path(save.Path()) / "save.db");
    GameRun r = RunGame("--headless --frames 1 --dump-saves --save-dir " + save.Path(), save.Path());
    ASSERT_EQ(r.status, 0) << r.err;
    const engine::Json user = LastJsonLine(r.out)["UserDatas"];
    ASSERT_TRUE(user.is_object()) << r.out;
    for (const std::string& member : added) {
        ASSERT_TRUE(user.contains(member)) << member;
        EXPECT_EQ(user[member], member == "playFinished" ? engine::Json(false) : engine::Json(0)) << member;
    }
    EXPECT_EQ(r.err.find("存档数值超出范围"), std::string::npos) << "absent is no fault";
}
