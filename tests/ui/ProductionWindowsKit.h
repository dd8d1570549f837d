#pragma once
// A small game for the production windows (crop choice, building unlock, drone upgrades and the
// advert offer): the window game of UiTestKit with the building, user data, item, language and
// remote-configuration services, the advert front with an advertising SDK whose adverts the test
// finishes by hand, and analytics that record every design event.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "UiTestKit.h"
#include "ads/SDKManager.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "production/BuildingManager.h"
#include "production/services/BuildingServices.h"
#include "save/UserDataServices.h"
#include "support/UserRecordAccess.h"
#include "tables/BMSServices.h"
#include "tables/ItemServices.h"
#include "tables/LanguageServices.h"
#include "tasks/services/TaskServices.h"
#include "ui/base/UI_NAG.h"

namespace production_ui_test {

/// Rewarded adverts that are ready whenever `ready` is set; the test ends a shown advert with
/// Reward() (the player watched it) or Skip() (closed early).
class HandAdverts : public AdvertProvider {
  public:
    void Initialize(CallBack<> onInitialized) override { onInitialized(); }
    void SetListener(AdFormat, const std::string& id, AdUnitListener l) override {
        listeners[id] = std::move(l);
    }
    void RemoveListener(const std::string& id) override { listeners.erase(id); }
    void Load(const std::string&) override {}
    bool IsReady(const std::string&) const override { return ready; }
    void Show(const std::string& id) override { shown.push_back(id); }

    void Reward() {
        auto& l = listeners.at(shown.back());
        if (l.rewardReceived) l.rewardReceived();
        if (l.hidden) l.hidden();
    }
    void Skip() {
        auto& l = listeners.at(shown.back());
        if (l.hidden) l.hidden();
    }

    bool ready = true;
    std::map<std::string, AdUnitListener> listeners;
    std::vector<std::string> shown;
};

class EventLog : public AnalyticsSink {
  public:
    void Initialize() override {}
    void DesignEvent(const std::string& name) override { events.push_back(name); }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
    bool Any(const std::string& prefix) const {
        return std::any_of(events.begin(), events.end(),
                           [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
    }
    std::vector<std::string> events;
};

/// Texts with visible placeholders, so the tests see exactly what was filled in.
inline const char* kTestLanguage = R"([
  {"ID": "0", "Chinese": "金币", "English": "Gold"},
  {"ID": "1", "Chinese": "木材", "English": "Wood"},
  {"ID": "2", "Chinese": "石头", "English": "Stone"},
  {"ID": "10020", "Chinese": "count Lv{0}: {1}>{2}", "English": "count Lv{0}: {1}>{2}"},
  {"ID": "10021", "Chinese": "speed Lv{0}: {1}>{2}", "English": "speed Lv{0}: {1}>{2}"},
  {"ID": "10024", "Chinese": "max Lv{0}: {1}", "English": "max Lv{0}: {1}"},
  {"ID": "10090", "Chinese": "count Lv{0}: {1} max", "English": "count Lv{0}: {1} max"},
  {"ID": "10091", "Chinese": "speed Lv{0}: {1} max", "English": "speed Lv{0}: {1} max"},
  {"ID": "10032", "Chinese": "材料不够", "English": "not enough"},
  {"ID": "11007", "Chinese": "{0}枚金币", "English": "{0} gold"},
  {"ID": "11008", "Chinese": "{0}块木材", "English": "{0} wood"},
  {"ID": "11009", "Chinese": "{0}块石头", "English": "{0} stone"},
  {"ID": "11025", "Chinese": "还差{0}", "English": "{0} to go"},
  {"ID": "10093", "Chinese": "先升级速度", "English": "upgrade speed first"},
  {"ID": "10092", "Chinese": "解锁啦", "English": "unlocked"},
  {"ID": "20012", "Chinese": "没有视频", "English": "no video"}
])";

/// Building 0 asks 500 gold and 20 wood and has four crop slots (0, 1, 2, 3) and three drone levels
/// (speed 2 / 2.5 / 3 for 100 and 200 gold, count 1 / 2 / 3 for 100 and 150 gold).
/// Building 1 asks 100 gold, 10 wood and 5 stone, has two crop slots and five drone levels.
/// Building 2 asks gold only; its first speed level costs nothing.
inline const char* kTestBuildings = R"([
  {"BuildingID": 0, "BuildingCostTpye": [0, 1], "BuildingCost": [500, 20], "ProductLevel": [0, 1, 2, 3]},
  {"BuildingID": 1, "BuildingCostTpye": [0, 1, 2], "BuildingCost": [100, 10, 5], "ProductLevel": [0, 1]},
  {"BuildingID": 2, "BuildingCostTpye": [0], "BuildingCost": [50], "ProductLevel": [0]}
])";
inline const char* kTestDroneLevels = R"([
  {"BuildingID": 0, "Level": 1, "SpeedCost": 100, "CountCost": 100, "DroneMoveSpeed": 2, "DroneCount": 1, "CollectDurction": 2},
  {"BuildingID": 0, "Level": 2, "SpeedCost": 200, "CountCost": 150, "DroneMoveSpeed": 2.5, "DroneCount": 2, "CollectDurction": 2},
  {"BuildingID": 0, "Level": 3, "SpeedCost": 0, "CountCost": 0, "DroneMoveSpeed": 3, "DroneCount": 3, "CollectDurction": 2},
  {"BuildingID": 1, "Level": 1, "SpeedCost": 10, "CountCost": 10, "DroneMoveSpeed": 1, "DroneCount": 1},
  {"BuildingID": 1, "Level": 2, "SpeedCost": 20, "CountCost": 20, "DroneMoveSpeed": 2, "DroneCount": 2},
  {"BuildingID": 1, "Level": 3, "SpeedCost": 30, "CountCost": 30, "DroneMoveSpeed": 3, "DroneCount": 3},
  {"BuildingID": 1, "Level": 4, "SpeedCost": 40, "CountCost": 40, "DroneMoveSpeed": 4, "DroneCount": 4},
  {"BuildingID": 1, "Level": 5, "SpeedCost": 0, "CountCost": 0, "DroneMoveSpeed": 5, "DroneCount": 5},
  {"BuildingID": 2, "Level": 1, "SpeedCost": 0, "CountCost": 40, "DroneMoveSpeed": 1.5, "DroneCount": 1},
  {"BuildingID": 2, "Level": 2, "SpeedCost": 0, "CountCost": 0, "DroneMoveSpeed": 2, "DroneCount": 2}
])";

class ProductionWindowGame {
  public:
    /// `shipped`: the whole shipped content (tables, texts, pictures) instead of the test tables.
    explicit ProductionWindowGame(bool shipped = false, int width = 1920, int height = 1080)
        : g(width, height) {
        if (shipped) {
            g.content.CopyShippedContent();
        } else {
            g.content.Write("tables/Store_LanguageConfig.json", kTestLanguage);
            g.content.Write("tables/Store_BuildingConfig.json", kTestBuildings);
            g.content.Write("tables/Store_DroneLevelConfig.json", kTestDroneLevels);
            g.content.Write("tables/Store_TaskConfig.json", "[]");
            for (const char* window :
                 {"UI_BuildingFunction", "UI_UnLockBuilding", "UI_DroneLevelUp", "UI_DroneFreeLevelUp"})
                g.content.Write(std::string("ui/") + window + ".json",
                                ui_test::ReadShipped(std::string("ui/") + window + ".json"));
        }
        g.game->env.adverts = &adverts;
        g.game->env.analytics = &analytics;
    }

    /// Starts the game; `storedBuildings` is the "BuildingData" record to start from.
    bool Start(const std::string& storedBuildings = "{}", Language language = Language::CN) {
        g.game->store.Set(BuildingServices::kBuildingDataKey, storedBuildings);
        g.game->env.settings.language = language;
        g.Launch(
            {ui_test::Make<BMSServices>(), ui_test::Make<BuildingServices>(), ui_test::Make<ItemServices>(),
             ui_test::Make<LanguageServices>(), ui_test::Make<TaskServices>(),
             ui_test::Make<UserDataServices>(), ui_test::Make<InputService>()},
            [this](engine::Scene& scene) {
                scene.CreateObject("BuildingManager").AddComponent<BuildingManager>();
                sdk = &scene.CreateObject("SDKManager").AddComponent<SDKManager>();
            });
        g.game->launcher->sdkManager = engine::Ref<SDKManager>(sdk);
        g.loaded = g.game->RunUntilLoaded();
        buildings = g.game->launcher->GetService<BuildingServices>();
        user = g.game->launcher->GetService<UserDataServices>();
        bms = g.game->launcher->GetService<BMSServices>();
        return g.loaded;
    }

    void Hold(int gold, int wood, int stone) { UserRecord(*user).resources = {gold, wood, stone}; }
    int Gold() const { return user->GetUserResources(UserResourcesType::Gold); }

    /// Opens T and lets `configure` set it up as an opener does, before its OnOpen.
    template <typename T, typename F>
    T* Open(F configure) {
        T* got = nullptr;
        g.ui->OpenWindowsAsync<T>().Subscribe([&](T* const& w) {
            got = w;
            configure(*w);
        });
        for (int i = 0; i < 5 && !got; ++i) g.RunFrames(1);
        g.RunFrames(1);  // one layout pass
        return got;
    }

    /// A touch down and up at the centre of `widget`, as the player taps it.
    bool Tap(engine::SceneObject* widget) {
        engine::UiRect r;
        if (!widget || !engine::ScreenRectOf(*widget, r)) return false;
        engine::Input& in = g.front->input();
        in.PushTouchDown(3, r.Center());
        g.RunFrames(1);
        in.PushTouchUp(3, r.Center());
        g.RunFrames(1);
        return true;
    }
    template <typename C>
    bool Tap(const engine::Ref<C>& widget) {
        C* c = widget.Get();
        return Tap(c ? &c->Owner() : nullptr);
    }

    /// The toast's text now, or "" when no toast has been shown.
    std::string Toast() {
        UI_NAG* nag = g.ui->GetWindows<UI_NAG>();
        return nag && nag->textGroup->Owner().ActiveSelf() ? nag->text->text : std::string();
    }

    ui_test::WindowGame g;
    HandAdverts adverts;
    EventLog analytics;
    SDKManager* sdk = nullptr;
    BuildingServices* buildings = nullptr;
    UserDataServices* user = nullptr;
    BMSServices* bms = nullptr;
};

inline bool Shown(const engine::SceneObject* o) {
    return o && o->ActiveInHierarchy();
}
template <typename C>
bool Shown(const engine::Ref<C>& c) {
    if constexpr (std::is_same_v<C, engine::SceneObject>)
        return Shown(c.Get());
    else
        return c.Get() && Shown(&c->Owner());
}

}  // namespace production_ui_test
