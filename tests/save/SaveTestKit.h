#pragma once
// A small game for the save-record rules: GameServices (with a common row whose backpack has five
// upgrades of four slots), TaskServices and UserDataServices, a memory store, and optionally the
// advert front with a sink that records every design event.
#include <memory>
#include <string>
#include <vector>

#include "ads/AnalyticsSink.h"
#include "ads/SDKManager.h"
#include "save/UserDataServices.h"
#include "support/GameFixture.h"
#include "tables/BMSServices.h"
#include "tables/GameServices.h"
#include "tables/ItemConfig.h"
#include "tables/ItemServices.h"
#include "tables/LanguageServices.h"
#include "tasks/services/TaskServices.h"

namespace save_test {

using ::Make;

/// The launcher runs its start passes only in a scene that holds a manager; this one does nothing.
class IdleManager : public ManagerBase {
  public:
    TW_CLASS_NAME(IdleManager)
};

/// Keeps every design event it is sent.
class RecordingAnalytics : public AnalyticsSink {
  public:
    void Initialize() override { ++initialized; }
    void DesignEvent(const std::string& eventName) override { events.push_back(eventName); }
    int initialized = 0;
    std::vector<std::string> events;
};

inline ItemConfig Goods(int id, bool stacked) {
    ItemConfig c;
    c.ID = id;
    c.ItemType = 0;
    c.Stacked = stacked ? 1 : 0;
    return c;
}
inline ItemConfig Resource(int id) {
    ItemConfig c;
    c.ID = id;
    c.ItemType = 1;
    return c;
}
inline ItemConfig Prop(int id) {
    ItemConfig c;
    c.ID = id;
    c.ItemType = 2;
    return c;
}

/// Counts what a stream publishes while it lives.
class StreamCounter {
  public:
    explicit StreamCounter(const engine::rx::Observable<bool>& stream)
        : sub_(stream.Subscribe([this](const bool& v) {
              ++count;
              if (!v) ++falses;
          })) {}
    ~StreamCounter() { sub_.Dispose(); }
    int count = 0;
    int falses = 0;

  private:
    engine::rx::Subscription sub_;
};

class SaveGame {
  public:
    /// `stored`: a "UserDatas" text put in the store before the service reads it (none: absent).
    explicit SaveGame(const std::string* stored = nullptr, bool withFront = false) {
        content.Write(
            "tables/Store_Common.json",
            R"([{"Common_0":5,"Common_1":30,"Common_2":0,"Knapsack":[50,150,400,900,2000],)"
            R"("BackpackGrid":4,"NeutralInterval":10,"NeutralWeight":30,"FishSpeed":500.0,"ChestResource":50}])");
        content.Write("tables/Store_TaskConfig.json", "[]");
        game = std::make_unique<GameFixture>(content.Path());
        if (stored) game->store.Set(UserDataServices::kSaveKey, *stored);
        game->store.ClearWriteLog();
        game->env.analytics = &analytics;
        game->completeWorld = false;  // the save's services alone: the others write records at a first start
        std::vector<GameLauncher::ServiceFactory> services{Make<GameServices>(), Make<ItemServices>(),
                                                           Make<TaskServices>(), Make<UserDataServices>()};
        if (withFront) {  // the advert front reads the remote settings and the texts
            services.push_back(Make<BMSServices>());
            services.push_back(Make<LanguageServices>());
        }
        game->Launch(std::move(services), [this, withFront](engine::Scene& scene) {
            scene.CreateObject("IdleManager").AddComponent<IdleManager>();
            if (withFront) front = &scene.CreateObject("SDKManager").AddComponent<SDKManager>();
        });
        if (front) game->launcher->sdkManager = engine::Ref<SDKManager>(front);
        loaded = game->RunUntilLoaded();
        user = game->launcher->GetService<UserDataServices>();
        tasks = game->launcher->GetService<TaskServices>();
    }

    /// A task row: `condition` 1 wood, 2 stone; `target` the amount asked.
    void AddTaskRow(int id, int condition, int target) {
        TaskConfig row;
        row.Id = id;
        row.Accept_npc = 100 + id;
        row.Commit_npc = 100 + id;
        row.Condition = condition;
        row.C_param1 = target;
        tasks->AddTaskConfigs({row});
    }

    TempDir content;
    RecordingAnalytics analytics;
    std::unique_ptr<GameFixture> game;
    SDKManager* front = nullptr;
    UserDataServices* user = nullptr;
    TaskServices* tasks = nullptr;
    bool loaded = false;
};

}  // namespace save_test
