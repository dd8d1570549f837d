// The buildings' data side: the record "BuildingData", unlock rules and costs, the stock, the drone
// level rows and the drone level-up rules.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "production/BuildingManager.h"
#include "production/services/BuildingServices.h"
#include "save/UserDataServices.h"
#include "support/GameFixture.h"
#include "support/UserRecordAccess.h"
#include "tables/ItemServices.h"
#include "tasks/services/TaskServices.h"
#include "world/PoolManager.h"

namespace {

/// Building 0 costs 50 gold, 20 wood and 10 stone; building 1 lists no cost; building 2 only gold.
/// Building 0 has five drone levels, building 2 one, building 1 none.
class BuildingGame {
  public:
    // A null pointer means a first start with no record at all, which differs from a stored empty
    // object. Tables and record are written before Launch, as the services read them there.
    // Loading is left to Load(), so a test can look at the state right after Init.
    explicit BuildingGame(const std::string* storedBuildings = nullptr) : game(content.Path()) {
        // The two cost lists are read in pairs: type 0 is gold, 1 wood and 2 stone, each with the
        // amount at the same place in the other list.
        content.Write(
            "tables/Store_BuildingConfig.json",
            R"([{"BuildingID": 0, "BuildingCostTpye": [0, 1, 2], "BuildingCost": [50, 20, 10]},)"
            R"( {"BuildingID": 1, "BuildingCostTpye": [], "BuildingCost": []},)"
            R"( {"BuildingID": 2, "BuildingCostTpye": [0], "BuildingCost": [30], "ProductLevel": [0, 2]}])");
        // Every number follows from the level, so a wrong row shows at once: level 3 has SpeedCost
        // 30, DroneMoveSpeed 3.5 and DroneCount 3. Each of these rows ends in a comma, which needs
        // the row of building 2 after it to make valid JSON.
        std::string levels = "[";
        for (int lv = 1; lv <= 5; ++lv)
            levels += R"({"BuildingID": 0, "Level": )" + std::to_string(lv) + R"(, "SpeedCost": )" +
                      std::to_string(10 * lv) + R"(, "DroneMoveSpeed": )" + std::to_string(lv) +
                      R"(.5, "DroneCount": )" + std::to_string(lv) + "},";
        // The count of 7 occurs in no row of building 0, so a row taken from the wrong building
        // cannot pass.
        levels += R"({"BuildingID": 2, "Level": 1, "DroneCount": 7}])";
        content.Write("tables/Store_DroneLevelConfig.json", levels);
        content.Write("tables/Store_TaskConfig.json", "[]");
        if (storedBuildings) game.store.Set(BuildingServices::kBuildingDataKey, *storedBuildings);
        // Both managers are still without their scene side: the data side must work beside them.
        game.Launch(
            {Make<BuildingServices>(), Make<ItemServices>(), Make<TaskServices>(), Make<UserDataServices>()},
            [](engine::Scene& scene) {
                scene.CreateObject("BuildingManager").AddComponent<BuildingManager>();
                scene.CreateObject("PoolManager").AddComponent<PoolManager>();
            });
        // Fetched right after Launch, before loading has finished, because some tests never call
        // Load().
        buildings = game.launcher->GetService<BuildingServices>();
        user = game.launcher->GetService<UserDataServices>();
    }
    bool Load() { return game.RunUntilLoaded(); }
    // Replaces all the amounts at once, in the order gold, wood, stone, without going through the
    // service's own earning and spending.
    void Hold(int gold, int wood, int stone) { UserRecord(*user).resources = {gold, wood, stone}; }
    std::vector<int> Held() const { return UserRecord(*user).resources; }
    // The placeholder keeps a missing key apart from a record that was stored empty.
    std::string Stored() { return game.store.Get(BuildingServices::kBuildingDataKey).value_or("<absent>"); }

    // Must stay declared before game: members are built in this order, and game takes its path. It
    // is also destroyed after game, so the folder outlives its user.
    TempDir content;
    GameFixture game;
    BuildingServices* buildings = nullptr;
    UserDataServices* user = nullptr;
};

// Compared as text with the saved record, so the order of the fields counts as well as their
// values. A field added to the building record has to be added here too.
const char* kNewBuilding =
    R"({"DroneSpeedLevel":0,"DroneCountLevel":0,"DroneCollectLevel":0,"GoodsDatas":[],"animalDatas":[]})";

}  // namespace

TEST(BuildingServicesRecord, FirstStartStoresAnEmptyObjectAtOnce) {
    BuildingGame g;
    // Checked before Load(), so a record written only at the end of loading would fail.
    EXPECT_EQ(g.Stored(), "{}") << "written inside Init";
    ASSERT_TRUE(g.Load());
    for (int id = 0; id < 3; ++id) {
        EXPECT_FALSE(g.buildings->BuildingIsUnLock(id));
        EXPECT_EQ(g.buildings->GetBuildingData(id), nullptr);
    }
}

TEST(BuildingServicesRecord, StoredRecordIsReadWithDefaultsForMissingFields) {
    // Building 2 is put before building 0 on purpose: the text saved further down has them in
    // order of id. Being listed is what makes a building unlocked, whatever fields it has.
    const std::string stored =
        R"({"2":{"GoodsDatas":[{"ItemID":1001,"Count":4}]},"0":{"DroneSpeedLevel":3,"DroneCountLevel":1}})";
    BuildingGame g(&stored);
    ASSERT_TRUE(g.Load());
    EXPECT_TRUE(g.buildings->BuildingIsUnLock(0));
    EXPECT_FALSE(g.buildings->BuildingIsUnLock(1));
    ASSERT_TRUE(g.buildings->BuildingIsUnLock(2));
    const BuildingData* two = g.buildings->GetBuildingData(2);
    EXPECT_EQ(two->DroneSpeedLevel, 0);
    EXPECT_EQ(two->DroneCountLevel, 0);
    EXPECT_EQ(g.buildings->GetBuildingData(0)->DroneSpeedLevel, 3);
    ASSERT_EQ(two->GoodsDatas.size(), 1u);
    EXPECT_EQ(two->GoodsDatas[0].Count, 4);
    EXPECT_TRUE(two->animalDatas.empty());
    EXPECT_TRUE(g.buildings->BuildingHasGoods(2));
    // Unlocked but with no goods listed: an empty stock is not the same as a locked building.
    EXPECT_FALSE(g.buildings->BuildingHasGoods(0));

    g.buildings->SaveBuildingDatas();
    // The save fills in the fields that were missing on loading, so the stored text grows even
    // though nothing was changed in between.
    EXPECT_EQ(g.Stored(),
              R"({"0":{"DroneSpeedLevel":3,"DroneCountLevel":1,"DroneCollectLevel":0,"GoodsDatas":[],)"
              R"("animalDatas":[]},"2":{"DroneSpeedLevel":0,"DroneCountLevel":0,"DroneCollectLevel":0,)"
              R"("GoodsDatas":[{"ItemID":1001,"Count":4}],"animalDatas":[]}})");
}

TEST(BuildingServicesRecord, UnreadableRecordIsKeptAsideAndReplaced) {
    // Three ways to be unreadable: a closing brace missing, valid JSON that is a list instead of
    // an object, and one closing brace too many. All three name building 0, so the last check
    // shows that nothing is taken over from the part that could be read.
    for (std::string stored : {R"({"0":{},"farm":{})", R"([{"0":{}}])", R"({"0":{"DroneSpeedLevel":1}}})"}) {
        BuildingGame g(&stored);
        auto aside = g.game.store.Keys("BuildingData.corrupt-");
        ASSERT_EQ(aside.size(), 1u) << stored;
        // The old text must be kept character for character, since the main key is overwritten
        // with an empty object.
        EXPECT_EQ(g.game.store.Get(aside[0]).value_or(""), stored);
        EXPECT_EQ(g.Stored(), "{}") << stored;
        EXPECT_FALSE(g.buildings->BuildingIsUnLock(0));
    }
}

TEST(BuildingServicesUnlock, CostsDecideAndAreChargedAllAtOnce) {
    struct Case {
        const char* what;
        int building;
        std::vector<int> held;
        bool unlocks;
        std::vector<int> after;
    };
    // The two short rows lack a single unit of one resource, and what is held must come back
    // untouched, so nothing may be charged before all costs are checked. An empty cost list means
    // the building cannot be bought, not that it is free.
    const std::vector<Case> cases{
        {"exactly the costs", 0, {50, 20, 10}, true, {0, 0, 0}},
        {"more than the costs", 0, {70, 25, 12}, true, {20, 5, 2}},
        {"one stone short", 0, {500, 500, 9}, false, {500, 500, 9}},
        {"one gold short", 0, {49, 20, 10}, false, {49, 20, 10}},
        {"a row without costs", 1, {100000, 100000, 100000}, false, {100000, 100000, 100000}},
        {"gold only", 2, {30, 0, 0}, true, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        BuildingGame g;
        ASSERT_TRUE(g.Load());
        g.Hold(c.held[0], c.held[1], c.held[2]);
        // Asked before the unlock, as the answer depends on resources that the unlock then spends.
        EXPECT_EQ(g.buildings->BuildingIsCanUnLock(c.building), c.unlocks) << c.what;
        // Called even when the check above said no: UnLockBuilding has to refuse by itself and not
        // rely on its caller having asked.
        g.buildings->UnLockBuilding(c.building);
        EXPECT_EQ(g.buildings->BuildingIsUnLock(c.building), c.unlocks) << c.what;
        EXPECT_EQ(g.Held(), c.after) << c.what;
        EXPECT_EQ(g.Stored(), "{}") << c.what << ": the record waits for the next save";
    }
}

TEST(BuildingServicesUnlock, UnlockingTwiceIsRefusedWithAnError) {
    BuildingGame g;
    ASSERT_TRUE(g.Load());
    g.Hold(200, 100, 100);
    g.buildings->UnLockBuilding(0);
    ASSERT_TRUE(g.buildings->BuildingIsUnLock(0));
    // Capturing starts after the first unlock, so the single error counted below belongs to the
    // second.
    engine::LogCapture log;
    g.buildings->UnLockBuilding(0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "该ID建筑已经解锁: 0"), 1);
    // 200 - 50, 100 - 20 and 100 - 10: the cost of building 0 taken off one time.
    EXPECT_EQ(g.Held(), (std::vector<int>{150, 80, 90})) << "charged once";

    g.buildings->SaveBuildingDatas();
    EXPECT_EQ(g.Stored(), std::string(R"({"0":)") + kNewBuilding + "}");
}

TEST(BuildingServicesUnlock, PositionsOutsideTheTableAreNeverUnlockable) {
    BuildingGame g;
    ASSERT_TRUE(g.Load());
    g.Hold(1000, 1000, 1000);
    engine::LogCapture log;
    EXPECT_FALSE(g.buildings->BuildingIsCanUnLock(7));
    EXPECT_FALSE(g.buildings->BuildingIsCanUnLock(-1));
    g.buildings->UnLockBuilding(7);
    EXPECT_FALSE(g.buildings->BuildingIsUnLock(7));
    // An id outside the table still gives a config that can be read, with empty cost lists. By the
    // rule for rows without costs, that alone keeps it from being unlocked.
    EXPECT_EQ(g.buildings->GetBuildingConfig(7).BuildingCostType.size(), 0u);
    EXPECT_GE(log.ErrorCount(), 1);
    EXPECT_EQ(g.Held(), (std::vector<int>{1000, 1000, 1000}));
}

TEST(BuildingServicesStock, GoodsStackByItemInOrderOfFirstArrival) {
    BuildingGame g;
    ASSERT_TRUE(g.Load());
    g.Hold(50, 20, 10);
    g.buildings->AddGoodsToBuilding(0, 1001, 3);  // locked: ignored
    g.buildings->UnLockBuilding(0);
    g.buildings->AddGoodsToBuilding(0, 1001, 3);
    g.buildings->AddGoodsToBuilding(0, 1101, 2);
    g.buildings->AddGoodsToBuilding(0, 1001, 4);
    g.buildings->AddGoodsToBuilding(0, 1202, 0);
    g.buildings->AddGoodsToBuilding(0, 1202, -5);
    const auto& goods = g.buildings->GetBuildingData(0)->GoodsDatas;
    // Two entries from five calls: 1001 arrives twice and adds up to 3 + 4 = 7 in its first place,
    // while amounts of 0 and -5 leave no entry for 1202. The 3 sent while the building was locked
    // are lost, or the sum would be 10.
    ASSERT_EQ(goods.size(), 2u);
    EXPECT_EQ(goods[0].ItemID, 1001);
    EXPECT_EQ(goods[0].Count, 7);
    EXPECT_EQ(goods[1].ItemID, 1101);
    EXPECT_EQ(goods[1].Count, 2);
    EXPECT_TRUE(g.buildings->BuildingHasGoods(0));

    g.buildings->OutBuildingAllGoods(0);
    EXPECT_FALSE(g.buildings->BuildingHasGoods(0));
    // The building's record is still there after pouring out; only its list of goods is emptied.
    EXPECT_TRUE(g.buildings->GetBuildingData(0)->GoodsDatas.empty());
    g.buildings->OutBuildingAllGoods(1);  // locked: nothing to pour, nothing breaks
}

TEST(BuildingServicesStock, LivestockReplaceTheSavedOnesWhileUnlocked) {
    BuildingGame g;
    ASSERT_TRUE(g.Load());
    g.buildings->SetAnimalData(2, {{1, {1, 2}}});  // locked: ignored
    g.Hold(30, 0, 0);
    g.buildings->UnLockBuilding(2);
    g.buildings->SetAnimalData(2, {{1, {1.5f, -2}}, {3, {4, 5.25f}}});
    // The second list replaces the first and is not merged with it: animal 3 disappears, animal 1
    // takes its new position, and the order given here, 2 before 1, is the order saved.
    g.buildings->SetAnimalData(2, {{2, {7, 8}}, {1, {0.5f, 0}}});
    g.buildings->SaveBuildingDatas();
    EXPECT_EQ(g.Stored(),
              R"({"2":{"DroneSpeedLevel":0,"DroneCountLevel":0,"DroneCollectLevel":0,"GoodsDatas":[],)"
              R"("animalDatas":[{"animalID":2,"positionX":7.0,"positionY":8.0},)"
              R"({"animalID":1,"positionX":0.5,"positionY":0.0}]}})");
}

TEST(BuildingServicesDrones, LevelRowsAreClampedAndZeroWithoutRows) {
    BuildingGame g;
    ASSERT_TRUE(g.Load());
    struct Case {
        int building, level, expectLevel, expectCount;
    };
    // Saved levels count from 0 and table levels from 1, so saved level 3 reads row 4. Outside the
    // table the nearest row is used: -1 gives row 1, and 5 or 99 gives row 5. Building 1 has no
    // rows and building 9 does not exist; both give a row of zeros.
    const std::vector<Case> cases{
        {0, 0, 1, 1},  {0, 3, 4, 4}, {0, 4, 5, 5}, {0, 5, 5, 5}, {0, 99, 5, 5},
        {0, -1, 1, 1}, {2, 0, 1, 7}, {2, 3, 1, 7}, {1, 0, 0, 0}, {9, 2, 0, 0},
    };
    for (const Case& c : cases) {
        DroneLevelConfig row = g.buildings->GetDroneLevelConfig(c.building, c.level);
        EXPECT_EQ(row.Level, c.expectLevel) << c.building << "/" << c.level;
        EXPECT_EQ(row.DroneCount, c.expectCount) << c.building << "/" << c.level;
    }
    // The zero row carries BuildingID 0, which is also a real building's id, so a caller must look
    // at Level to tell that no row was found.
    DroneLevelConfig none = g.buildings->GetDroneLevelConfig(1, 0);
    EXPECT_EQ(none.BuildingID, 0);
    EXPECT_EQ(none.SpeedCost, 0);
    EXPECT_EQ(none.CountCost, 0);
    EXPECT_FLOAT_EQ(none.DroneMoveSpeed, 0);
    EXPECT_FLOAT_EQ(none.CollectDuration, 0);
    // Saved level 2 reads row 3, hence the speed of 3.5 and the cost of 30.
    EXPECT_FLOAT_EQ(g.buildings->GetDroneLevelConfig(0, 2).DroneMoveSpeed, 3.5f);
    EXPECT_EQ(g.buildings->GetDroneLevelConfig(0, 2).SpeedCost, 30);
}

TEST(BuildingServicesDrones, HighestLevelIsTheLastRowsLevelLessOne) {
    BuildingGame g;
    ASSERT_TRUE(g.Load());
    EXPECT_FALSE(g.buildings->DronePropertyIsMaxLevel(0, 3));
    // The last row of building 0 has level 5, and saved levels are one lower, so 4 is the highest.
    // Building 2 has a single row and is at its highest from the start: 1 - 1 = 0.
    EXPECT_TRUE(g.buildings->DronePropertyIsMaxLevel(0, 4));
    EXPECT_TRUE(g.buildings->DronePropertyIsMaxLevel(0, 7));
    EXPECT_TRUE(g.buildings->DronePropertyIsMaxLevel(2, 0));
    EXPECT_FALSE(g.buildings->DronePropertyIsMaxLevel(1, 0)) << "no rows: never at the highest level";
    EXPECT_FALSE(g.buildings->DronePropertyIsMaxLevel(1, 100));
}

TEST(BuildingServicesDrones, LevelUpRaisesOneLevelOfAnUnlockedBuilding) {
    BuildingGame g;
    ASSERT_TRUE(g.Load());
    g.buildings->DroneLevelUp(0, 0);  // locked: ignored
    EXPECT_EQ(g.buildings->GetBuildingData(0), nullptr);

    g.Hold(50, 20, 10);
    g.buildings->UnLockBuilding(0);
    g.buildings->DroneLevelUp(0, 0);
    g.buildings->DroneLevelUp(0, 0);
    g.buildings->DroneLevelUp(0, 1);
    // The record does have a third level, DroneCollectLevel, but property 2 does not raise it; it
    // stays at 0 below.
    g.buildings->DroneLevelUp(0, 2);  // no such property
    // The pointer is kept across the later level-ups and read again afterwards, so the record has
    // to be changed in place.
    const BuildingData* data = g.buildings->GetBuildingData(0);
    EXPECT_EQ(data->DroneSpeedLevel, 2);
    EXPECT_EQ(data->DroneCountLevel, 1);
    EXPECT_EQ(data->DroneCollectLevel, 0);

    // The highest level is the window's check, not this one's: it keeps counting.
    for (int i = 0; i < 6; ++i) g.buildings->DroneLevelUp(0, 1);
    // One level from before plus six from the loop. The saved level may therefore pass the table's
    // end, and the lookup below copes by clamping 7 to the fifth row.
    EXPECT_EQ(data->DroneCountLevel, 7);
    EXPECT_EQ(g.buildings->GetDroneLevelConfig(0, data->DroneCountLevel).DroneCount, 5);
}
