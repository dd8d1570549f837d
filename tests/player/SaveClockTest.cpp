// The save scheduler's clock, as GameManager runs it: every minute of play all four records
// are written in one transaction; one that fails is told to the save's health and the next one
// writes what the failed one could not.
#include <gtest/gtest.h>

#include "app/GameLauncher.h"
#include "engine/storage/MemoryStore.h"
#include "player/GameManager.h"
#include "save/SaveHealth.h"
#include "save/UserDataServices.h"
#include "support/GameFixture.h"

namespace {

/// A store whose writes fail while `failing` is set, as on a full disk.
class FlakyStore : public engine::MemoryStore {
  public:
    bool Set(const std::string& key, const std::string& value) override {
        if (failing) {
            refused = true;
            return false;
        }
        return MemoryStore::Set(key, value);
    }
    bool CommitBatch() override {
        const bool ok = MemoryStore::CommitBatch() && !refused;
        refused = false;
        return ok;
    }
    bool failing = false;
    bool refused = false;
};

TEST(SaveClock, EveryMinuteOfPlayWritesAllFourRecordsInOneTransactionAndAFailureIsRetried) {
    GameFixture g;
    FlakyStore store;
    SaveHealth health;
    g.env.store = &store;
    g.env.saveHealth = &health;
    int told = 0;
    auto sub = health.SubSaveFailed().Subscribe([&](const bool&) { ++told; });
    g.Launch(GameLauncher::GameServiceList(),
             [](engine::Scene& scene) { scene.CreateObject("GameManager").AddComponent<GameManager>(); });
    ASSERT_TRUE(g.RunUntilLoaded());
    auto* user = GameLauncher::Ins->GetService<UserDataServices>();
    store.ClearWriteLog();
    const int batchesBefore = store.CommittedBatches();

    g.RunFrames(60 * 61);  // a minute of play
    ASSERT_EQ(store.CommittedBatches(), batchesBefore + 1);
    std::vector<std::string> keys;
    for (const auto& [key, value] : store.WriteLog()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"MapData", "BuildingData", "UserDatas", "ProductionData"}));
    EXPECT_FALSE(health.LastOccasionFailed());

    // The disk fills up: the next occasion fails and is told; the gold earned stays in memory.
    store.failing = true;
    user->UtilityCurvesResources(40, UserResourcesType::Gold);
    g.RunFrames(60 * 60);
    EXPECT_TRUE(health.LastOccasionFailed());
    EXPECT_EQ(told, 1);
    EXPECT_EQ(engine::Json::parse(*store.Get("UserDatas"))["resources"][0], 10)
        << "nothing new reached the disk";

    // Room again: the following occasion writes it.
    store.failing = false;
    g.RunFrames(60 * 60);
    EXPECT_FALSE(health.LastOccasionFailed());
    EXPECT_EQ(engine::Json::parse(*store.Get("UserDatas"))["resources"][0], 50);
    EXPECT_EQ(told, 1);
    sub.Dispose();
}

}  // namespace
