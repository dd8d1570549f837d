// The map, building, production and task tables the game ships: they load cleanly, follow the ID
// plan, hang together with the drop and language tables, and keep the pace the content aims for.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "production/services/BuildingServices.h"
#include "production/services/ProductionServices.h"
#include "support/GameFixture.h"
#include "tables/ItemServices.h"
#include "tables/LanguageServices.h"
#include "tasks/services/TaskServices.h"
#include "world/MapManager.h"
#include "world/services/MapServices.h"

namespace {

/// The tables checked here; an error line naming one of them is a fault of the shipped content.
const std::vector<std::string> kTables{
    "Store_FishingConfig",          "Store_FruiterConfig",    "Store_NpcConfig",
    "Store_BuildingConfig",         "Store_DroneLevelConfig", "Store_ProductionConfig",
    "Store_ProductionSpriteConfig", "Store_LivestockConfig",  "Store_TaskConfig"};

// Matches by substring: an error line counts when its text contains one of the table keys
// anywhere. Errors about other parts of start-up are left out of loadErrors.
bool AboutTheseTables(const std::string& line) {
    return std::any_of(kTables.begin(), kTables.end(),
                       [&](const std::string& key) { return line.find(key) != std::string::npos; });
}

// Loading the whole content is done once for the suite, and the tests share that one game. They
// must therefore only read the tables: a change made by one test would be seen by those that run
// after it.
class ShippedDataTables : public ::testing::Test {
  protected:
    // The capture has to exist before the game launches, or error lines written during loading
    // would be missed.
    static void SetUpTestSuite() {
        log = new engine::LogCapture;
        game = new GameFixture(std::string(TARNWICK_SOURCE_DIR) + "/content");
        // The managers are not what is checked here; one is enough for start-up to run.
        game->Launch(GameLauncher::GameServiceList(), [](engine::Scene& scene) {
            scene.CreateObject("MapManager").AddComponent<MapManager>();
        });
        // The result is stored instead of asserted here, so that SetUp can fail each test by
        // itself when loading did not finish.
        loaded = game->RunUntilLoaded(120);
        for (const engine::LogLine& line : log->Lines())
            if (line.level == engine::LogLevel::Error && AboutTheseTables(line.text))
                loadErrors += line.text + "\n";
    }
    // Deleted in the reverse order of creation, so the capture outlives the game and whatever it
    // logs while closing down.
    static void TearDownTestSuite() {
        delete game;
        delete log;
    }
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test works on tables
    // that were not loaded. The service pointers below belong to the launcher's game and are
    // fetched anew for each test.
    void SetUp() override {
        ASSERT_TRUE(loaded);
        map = game->launcher->GetService<MapServices>();
        buildings = game->launcher->GetService<BuildingServices>();
        production = game->launcher->GetService<ProductionServices>();
        tasks = game->launcher->GetService<TaskServices>();
        items = game->launcher->GetService<ItemServices>();
        texts = game->launcher->GetService<LanguageServices>();
    }

    // Uses a non-fatal check, so one run lists every row with an unknown drop table; `who` tells
    // which row named it.
    void ExpectDrop(int dropID, const std::string& who) const {
        EXPECT_EQ(items->dropConfigDIC.count(dropID), 1u) << who << " names drop table " << dropID;
    }
    /// Adds `key` to `missing` unless the language table has it with both texts.
    void CheckText(const std::string& key, std::set<std::string>& missing) const {
        // A key fails when it is absent or when either language is empty. `missing` is a set, so a
        // key used by several rows is reported once.
        auto it = texts->languageConfigDIC.find(key);
        if (it == texts->languageConfigDIC.end() || it->second.Chinese.empty() || it->second.English.empty())
            missing.insert(key);
    }

    // Static because the suite set-up and tear-down are static functions; pointers because the
    // objects are made only when the suite starts, not during static initialisation.
    static inline engine::LogCapture* log = nullptr;
    static inline GameFixture* game = nullptr;
    static inline bool loaded = false;
    static inline std::string loadErrors;

    MapServices* map = nullptr;
    BuildingServices* buildings = nullptr;
    ProductionServices* production = nullptr;
    TaskServices* tasks = nullptr;
    ItemServices* items = nullptr;
    LanguageServices* texts = nullptr;
};

}  // namespace

TEST_F(ShippedDataTables, LoadWithoutAnErrorLine) {
    // Comparing the text with "" instead of testing for emptiness makes a failure print the
    // collected lines.
    EXPECT_EQ(loadErrors, "");
}

TEST_F(ShippedDataTables, FollowTheIdPlan) {
    // The loops here run over fixed IDs and not over the table's rows, so a missing row is
    // noticed; a loop over an empty table would pass without checking anything.
    for (int id = 1; id <= 6; ++id)
        EXPECT_FALSE(map->GetFishingConfig(id).DropID.empty()) << "fishing spot " << id;
    for (int id = 1; id <= 6; ++id) EXPECT_GT(map->GetFruiterConfig(id).Count, 0) << "fruit tree " << id;
    for (int id = 1; id <= 12; ++id) {
        EXPECT_EQ(map->npcConfigDIC.count(id), 1u) << "character " << id;
        EXPECT_EQ(map->npcConfigDIC.at(id).Model, id);
    }
    // Ordered by crop ID, with crop 1 at index 0, hence the `id - 1` below.
    const std::vector<std::string> prefixes{"Crop_Wheat", "Crop_Carrot", "Crop_Corn", "Crop_Pumpkin"};
    for (int id = 1; id <= 4; ++id) {
        EXPECT_EQ(production->productionConfigDIC.count(id), 1u) << "crop " << id;
        ASSERT_EQ(production->productionSpriteConfigDIC.count(id), 1u) << "crop " << id;
        const ProductionSpriteConfig& sprite = production->productionSpriteConfigDIC.at(id);
        EXPECT_EQ(sprite.SpritePrefix, prefixes[id - 1]);
        // Must stay fatal: with a single stage `ripe` would be 0 and the remainder below would
        // divide by zero.
        ASSERT_GE(sprite.Stage.size(), 2u);
        // The index of the last stage, which is also the number of steps up to it. With four
        // stages it is 3: a Period of 90 splits into steps of 30, while 100 would leave a
        // remainder of 1 and fail.
        const int ripe = static_cast<int>(sprite.Stage.size()) - 1;
        EXPECT_EQ(production->productionConfigDIC.at(id).Period % ripe, 0)
            << "crop " << id << ": whole stages";
    }
    for (int id : {1, 2, 3, 4})
        EXPECT_GT(production->GetLivestockConfig(id).CollectCoolDown, 0) << "livestock " << id;
    for (int id : {11, 12}) EXPECT_GT(production->GetLivestockConfig(id).Limit, 0) << "wild animal " << id;
    // Four livestock rows and two wild animals: with the IDs checked above, a total of six leaves
    // no room for a row outside the plan.
    EXPECT_EQ(production->livestockConfigDIC.size(), 6u);
}

// Walks the rows themselves, so a row added later is covered without touching this test. That the
// planned rows exist at all is checked by the ID plan test.
TEST_F(ShippedDataTables, EveryDropTableNamedExists) {
    for (auto& [id, row] : map->fishingConfigDIC)
        for (int drop : row.DropID) ExpectDrop(drop, "fishing spot " + std::to_string(id));
    for (auto& [id, row] : map->fruiterConfigDIC) ExpectDrop(row.DropID, "fruit tree " + std::to_string(id));
    for (auto& [id, row] : production->productionConfigDIC)
        ExpectDrop(row.DropID, "crop " + std::to_string(id));
    for (auto& [id, row] : production->livestockConfigDIC)
        ExpectDrop(row.DropID, "animal " + std::to_string(id));
    for (auto& [id, row] : tasks->taskConfigDIC) {
        ExpectDrop(row.DropID, "task " + std::to_string(id));
        // Tasks have the drop tables 151 to 165 to themselves here, both ends included; a task
        // that names an existing table outside that range still fails.
        EXPECT_GE(row.DropID, 151);
        EXPECT_LE(row.DropID, 165);
    }
}

TEST_F(ShippedDataTables, BuildingsAreListedByPositionWithRisingCosts) {
    ASSERT_EQ(buildings->buildingConfigs.size(), 7u);
    for (size_t i = 0; i < buildings->buildingConfigs.size(); ++i) {
        const BuildingConfig& row = buildings->buildingConfigs[i];
        // Each row's ID has to equal its index, because a building is addressed by its position in
        // this list.
        EXPECT_EQ(row.BuildingID, static_cast<int>(i));
        ASSERT_FALSE(row.BuildingCostType.empty()) << "a building without costs can never be unlocked";
        // Fatal because both lists are read with the same index k below.
        ASSERT_EQ(row.BuildingCost.size(), row.BuildingCostType.size());
        for (size_t k = 0; k < row.BuildingCostType.size(); ++k) {
            EXPECT_EQ(row.BuildingCostType[k], static_cast<int>(k))
                << "the unlock window shows line k as resource k";
            EXPECT_GT(row.BuildingCost[k], 0);
            // Costs are compared with the building before, resource by resource, as far as that
            // building has them. After costs of 100 and 50, a row of 150, 80 and 20 passes: 150 >
            // 100, 80 > 50, and the third has nothing to exceed.
            if (i > 0 && k < buildings->buildingConfigs[i - 1].BuildingCost.size()) {
                EXPECT_GT(row.BuildingCost[k], buildings->buildingConfigs[i - 1].BuildingCost[k]);
            }
        }
        EXPECT_FALSE(row.ProductLevel.empty());
        EXPECT_EQ(row.ProductLevel.front(), 0) << "the first crop slot is open from the start";
    }
}

TEST_F(ShippedDataTables, DroneLevelsCostFromTensToAFewThousandGold) {
    for (int building = 0; building < static_cast<int>(buildings->buildingConfigs.size()); ++building) {
        ASSERT_EQ(buildings->buildingLevelConfigDIC.count(building), 1u) << building;
        const auto& rows = buildings->buildingLevelConfigDIC.at(building);
        ASSERT_GE(rows.size(), 5u) << building;
        int highest = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            // Levels count from 1 while rows count from 0, so the first row is level 1.
            EXPECT_EQ(rows[i].Level, static_cast<int>(i) + 1) << building;
            EXPECT_GT(rows[i].DroneCount, 0);
            EXPECT_GT(rows[i].DroneMoveSpeed, 0);
            EXPECT_GT(rows[i].CollectDuration, 0);
            // Count and speed may stay level from one row to the next but must not fall.
            if (i > 0) {
                EXPECT_GE(rows[i].DroneCount, rows[i - 1].DroneCount);
                EXPECT_GE(rows[i].DroneMoveSpeed, rows[i - 1].DroneMoveSpeed);
            }
            // The last row has no level after it to pay for, so its costs are neither checked nor
            // taken into `highest`.
            if (i + 1 < rows.size()) {
                EXPECT_GT(rows[i].SpeedCost, 0);
                EXPECT_GT(rows[i].CountCost, 0);
                if (i > 0) {
                    EXPECT_GT(rows[i].SpeedCost, rows[i - 1].SpeedCost);
                }
                highest = std::max({highest, rows[i].SpeedCost, rows[i].CountCost});
            }
        }
        // The first speed upgrade has to cost 10 to 199 gold, and the dearest upgrade of the
        // building 1000 to 9999.
        EXPECT_GE(rows.front().SpeedCost, 10);
        EXPECT_LT(rows.front().SpeedCost, 200);
        EXPECT_GE(highest, 1000) << building;
        EXPECT_LT(highest, 10000) << building;
        // The function takes a row index, not a level: with five rows index 4 is the maximum and
        // index 3 is not.
        EXPECT_TRUE(buildings->DronePropertyIsMaxLevel(building, static_cast<int>(rows.size()) - 1));
        EXPECT_FALSE(buildings->DronePropertyIsMaxLevel(building, static_cast<int>(rows.size()) - 2));
    }
}

TEST_F(ShippedDataTables, EachCharacterOffersAndTakesBackOneTaskThatAsksForWoodOrStone) {
    std::set<int> conditions;
    for (auto& [npc, character] : map->npcConfigDIC) {
        const int offered = tasks->QueryAcceptTaskInNPC(npc);
        // A negative answer means that the character has no task to offer; it must stop the test
        // here, before it is used to look up a task row.
        ASSERT_GE(offered, 0) << "character " << npc;
        EXPECT_EQ(tasks->QueryCommitTaskInNPC(npc), offered)
            << "character " << npc << " takes its own task back";
        const TaskConfig& row = tasks->GetTaskConfig(offered);
        // A character offers its task again after each hand-in: one that asks nothing would hand
        // out its reward for two chats, over and over.
        EXPECT_TRUE(row.Condition == 1 || row.Condition == 2) << "task " << offered;
        EXPECT_GT(row.C_param1, 0) << "task " << offered;
        // Collected over all characters so that the check after the loop can demand both kinds: a
        // set of tasks that asked for only one of them would fail.
        conditions.insert(row.Condition);
        EXPECT_FALSE(row.AcceptLanguage.empty());
        EXPECT_FALSE(row.CommitLanguage.empty());
        EXPECT_FALSE(row.DescribeLanguage.empty());
        EXPECT_FALSE(character.DialogueLanguage.empty()) << "character " << npc;
    }
    // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
    // comma inside the braces.
    EXPECT_EQ(conditions, (std::set<int>{1, 2}));
    EXPECT_EQ(tasks->taskConfigDIC.size(), map->npcConfigDIC.size())
        << "one task per character: later rows would never be offered";
}

TEST_F(ShippedDataTables, EveryTextKeyNamedHasBothTexts) {
    std::set<std::string> missing;
    for (auto& [id, row] : map->npcConfigDIC) {
        // Names are stored as numbers while the language table is keyed by text, hence the
        // conversion.
        CheckText(std::to_string(row.NameLanguage), missing);
        EXPECT_FALSE(row.DialogueLanguage.empty()) << "character " << id << " needs idle lines";
        for (const std::string& key : row.DialogueLanguage) CheckText(key, missing);
    }
    for (auto& [id, row] : tasks->taskConfigDIC) {
        for (const std::string& key : row.AcceptLanguage) CheckText(key, missing);
        for (const std::string& key : row.CommitLanguage) CheckText(key, missing);
        CheckText(row.DescribeLanguage, missing);
    }
    for (auto& [id, row] : production->productionConfigDIC)
        CheckText(std::to_string(row.LanguageID), missing);

    std::string text;
    // Joined into one string so that a failure prints the whole list of keys at once instead of
    // stopping at the first.
    for (const std::string& key : missing) text += key + " ";
    EXPECT_EQ(text, "") << "language keys named by the tables but missing";
}
