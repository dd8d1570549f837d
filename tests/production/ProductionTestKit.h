#pragma once
// A small production world for the production tests: the shipped tables, templates, item and crop
// pictures in a content folder of its own (tests overwrite tables before the launch), the game's
// services, a template loader with the engine, physics, world and production components, a
// physics world, the drop and drone pools, an island area, and helpers that place buildings and
// plots from the shipped templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AnalyticsSink.h"
#include "ads/SDKManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLoader.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/EngineComponents.h"
#include "production/AI_Drone.h"
#include "production/Building.h"
#include "production/BuildingGoodsRoot.h"
#include "production/BuildingManager.h"
#include "production/Building_Farm.h"
#include "production/Building_Pasture.h"
#include "production/PastureAnimal.h"
#include "production/ProductionArea_Farm.h"
#include "production/ProductionComponents.h"
#include "production/ProductionManager.h"
#include "production/services/BuildingServices.h"
#include "production/services/ProductionServices.h"
#include "save/UserDataServices.h"
#include "support/GameFixture.h"
#include "tables/ItemServices.h"
#include "tables/LanguageServices.h"
#include "ui/base/UIManager.h"
#include "world/DropItem.h"
#include "world/MapManager.h"
#include "world/PoolManager.h"
#include "world/SinglePool.h"
#include "world/WorldComponents.h"
#include "world/services/MapServices.h"

namespace production_test {

/// Crops of the test tables: growth periods and stage counts the cases name.
constexpr int kCrop60 = 1;     ///< Period 60, four stages (ripe stage 3)
constexpr int kCrop50 = 2;     ///< Period 50, four stages: a stage every 16 s
constexpr int kCropQuick = 3;  ///< Period 6, four stages: a stage every 2 s
/// Items the test drop tables give: one crop sprite yields 2 of kWheat; a hen 1 egg.
constexpr int kWheat = 1001;
constexpr int kCarrot = 1002;
constexpr int kEgg = 1101;
constexpr int kHen = 1;
constexpr int kCow = 2;
constexpr int kSheep = 3;

/// The analytics SDK as a list of the design events sent.
struct EventLog : AnalyticsSink {
    std::vector<std::string> events;
    void Initialize() override {}
    void DesignEvent(const std::string& eventName) override { events.push_back(eventName); }
    bool Has(const std::string& e) const {
        return std::find(events.begin(), events.end(), e) != events.end();
    }
};

class ProductionGame {
  public:
    ProductionGame() : game(content.Path()) {
        namespace fs = std::filesystem;
        const fs::path shipped = fs::path(TARNWICK_SOURCE_DIR) / "content";
        for (const char* part :
             {"tables", "templates", "sprites/ItemSpriteAssets", "sprites/ProductionSpriteAssets", "ui"}) {
            fs::create_directories(fs::path(content.Path()) / part);
            fs::copy(shipped / part, fs::path(content.Path()) / part,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        // Fixed yields, so that counts can be checked: one entry per drop table.
        WriteTable("Store_ProductionConfig",
                   R"([{"ID": 1, "LanguageID": 1001, "DropID": 101, "Period": 60},)"
                   R"( {"ID": 2, "LanguageID": 1002, "DropID": 102, "Period": 50},)"
                   R"( {"ID": 3, "LanguageID": 1001, "DropID": 101, "Period": 6}])");
        WriteTable("Store_ProductionSpriteConfig",
                   R"([{"ID": 1, "Stage": [0, 1, 2, 3], "SpritePrefix": "Crop_Wheat"},)"
                   R"( {"ID": 2, "Stage": [0, 5, 6, 7], "SpritePrefix": "Crop_Carrot"},)"
                   R"( {"ID": 3, "Stage": [0, 1, 1, 1], "SpritePrefix": "Crop_Wheat"}])");
        ReplaceDropRows(
            {{101, kWheat, 2}, {102, kCarrot, 3}, {111, kEgg, 1}, {112, 1102, 1}, {113, 1103, 1}});
        WriteTable("Store_LivestockConfig",
                   R"([{"ID": 1, "DropID": 111, "CollectCoolDown": 30, "Limit": 2},)"
                   R"( {"ID": 2, "DropID": 112, "CollectCoolDown": 60, "Limit": 0},)"
                   R"( {"ID": 3, "DropID": 113, "CollectCoolDown": 40, "Limit": 1},)"
                   R"( {"ID": 11, "DropID": 121, "CollectCoolDown": 0, "Limit": 6}])");
        // Every building: level 1 one drone at 2 units/s hovering 1 s, level 2 two at 4 (0.5 s),
        // level 3 three at 6 (0.5 s).
        std::string levels = "[";
        for (int b = 0; b < 4; ++b)
            levels +=
                (b ? "," : "") + std::string("{\"BuildingID\": ") + std::to_string(b) +
                R"(, "Level": 1, "SpeedCost": 10, "CountCost": 10, "DroneMoveSpeed": 2, "DroneCount": 1, "CollectDurction": 1},)"
                R"({"BuildingID": )" +
                std::to_string(b) +
                R"(, "Level": 2, "SpeedCost": 20, "CountCost": 20, "DroneMoveSpeed": 4, "DroneCount": 2, "CollectDurction": 0.5},)"
                R"({"BuildingID": )" +
                std::to_string(b) +
                R"(, "Level": 3, "SpeedCost": 0, "CountCost": 0, "DroneMoveSpeed": 6, "DroneCount": 3, "CollectDurction": 0.5})";
        WriteTable("Store_DroneLevelConfig", levels + "]");
        engine::RegisterEngineComponents(registry);
        engine::RegisterPhysicsComponents(registry);
        RegisterWorldComponents(registry);
        RegisterProductionComponents(registry);
        loader = std::make_unique<engine::TemplateLoader>(engine::TemplateEnvironment{
            &registry, [this](const std::string& key) { return game.assets.FindTemplate(key); }});
        game.env.templates = loader.get();
        game.env.analytics = &analytics;
        physics = std::make_unique<engine::PhysicsWorld>(game.scene);
    }

    struct DropRow {
        int id, item, count;
    };
    /// Replaces (or adds) single-entry rows of the shipped drop table.
    void ReplaceDropRows(const std::vector<DropRow>& rows) {
        const std::string path = content.Path() + "/tables/Store_DropConfig.json";
        engine::TextAsset text = game.assets.ReadTextNow("tables/Store_DropConfig.json");
        engine::Json table = engine::Json::parse(text.text);
        for (const DropRow& r : rows) {
            engine::Json row = {{"ID", r.id},
                                {"DropItem", {r.item}},
                                {"DropWeight", {1}},
                                {"DropCount", {r.count}},
                                {"TotaleWeight", 0}};
            bool replaced = false;
            for (auto& existing : table)
                if (existing["ID"] == r.id) {
                    existing = row;
                    replaced = true;
                }
            if (!replaced) table.push_back(row);
        }
        content.Write("tables/Store_DropConfig.json", table.dump());
    }
    void WriteTable(const std::string& key, const std::string& json) {
        content.Write("tables/" + key + ".json", json);
    }
    /// A record stored before the launch.
    void Store(const std::string& key, const std::string& value) { game.store.Set(key, value); }

    /// Places the scene (buildings and plots through the helpers below), launches the game's
    /// services and runs until start-up ended.
    void Launch(std::function<void(ProductionGame&)> build = nullptr) {
        game.Launch(GameLauncher::GameServiceList(), [this, build](engine::Scene& scene) {
            auto& managers = scene.CreateObject("Managers");
            auto& poolObject = scene.CreateObject("PoolManager", &managers);
            pools = &poolObject.AddComponent<PoolManager>();
            AddPool(poolObject, PoolManager::kDropItemPoolName, "DropItem");
            dronePool = &AddPool(poolObject, PoolManager::kDronePoolName, "Drone");
            auto& mapObject = scene.CreateObject("MapManager", &managers);
            map = &mapObject.AddComponent<MapManager>();
            // Island 0 (open from the start) covers x 0..20, island 1 (closed) x 20..40.
            map->mapResourceUpdateBounds = {{0, engine::Bounds{{10, 10, 0}, {10, 10, 1}}},
                                            {1, engine::Bounds{{30, 10, 0}, {10, 10, 1}}}};
            scene.CreateObject("UIManager", &managers).AddComponent<UIManager>();
            buildingsRoot = &scene.CreateObject("Buildings");
            buildingManager = &buildingsRoot->AddComponent<BuildingManager>();
            plotsRoot = &scene.CreateObject("Plots");
            productionManager = &plotsRoot->AddComponent<ProductionManager>();
            sdk = &scene.CreateObject("SDKManager").AddComponent<SDKManager>();
            if (build) build(*this);
        });
        game.launcher->sdkManager = engine::Ref<SDKManager>(sdk);
        loaded = game.RunUntilLoaded();
        ASSERT_TRUE(loaded);
        user = game.launcher->GetService<UserDataServices>();
        items = game.launcher->GetService<ItemServices>();
        buildings = game.launcher->GetService<BuildingServices>();
        production = game.launcher->GetService<ProductionServices>();
        language = game.launcher->GetService<LanguageServices>();
        mapServices = game.launcher->GetService<MapServices>();
    }

    static SinglePool& AddPool(engine::SceneObject& parent, const std::string& name, const std::string& key) {
        auto& o = parent.GetScene().CreateObject(name, &parent);
        auto& pool = o.AddComponent<SinglePool>();
        pool.templateKey = key;
        return pool;
    }

    /// A copy of template `key` under `parent` at `at`.
    engine::SceneObject& Place(const std::string& key, engine::SceneObject* parent, engine::Vec2 at,
                               const std::string& name) {
        engine::SceneObject* o = loader->Instantiate(game.scene, key, parent);
        EXPECT_NE(o, nullptr) << key;
        o->SetName(name);
        o->transform().SetPosition(engine::Vec3(at, 0));
        return *o;
    }
    /// A plot of crop `productionID` (call inside Launch's build).
    ProductionArea_Farm& Plot(int areaID, int productionID, engine::Vec2 at) {
        auto& o = Place("ProductionArea_Farm", plotsRoot, at, "ProductionArea_" + std::to_string(areaID));
        auto* plot = o.GetComponent<ProductionArea_Farm>();
        plot->areaID = areaID;
        plot->productionID = productionID;
        return *plot;
    }
    Building_Farm& Farm(int buildingID, engine::Vec2 at, const std::vector<ProductionArea_Farm*>& plots) {
        auto& o = Place("Building_Farm", buildingsRoot, at, "Building_" + std::to_string(buildingID));
        auto* farm = o.GetComponent<Building_Farm>();
        farm->buildingID = buildingID;
        for (ProductionArea_Farm* p : plots) farm->productionAreas.emplace_back(p);
        return *farm;
    }
    Building_Pasture& Pasture(int buildingID, engine::Vec2 at, std::vector<std::string> prototypes) {
        auto& o = Place("Building_Pasture", buildingsRoot, at, "Building_" + std::to_string(buildingID));
        auto* pasture = o.GetComponent<Building_Pasture>();
        pasture->buildingID = buildingID;
        pasture->animalPrototypes = std::move(prototypes);
        return *pasture;
    }

    /// Frames of 1/60 s for about `seconds`.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game.scene.Frame(1.f / 60);
    }
    /// Frames of exactly one second: one tick of every one-second interval each.
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) game.scene.Frame(1.f);
    }

    /// Active drops in the drop pool.
    std::vector<DropItem*> ActiveDrops() const {
        std::vector<DropItem*> out;
        if (SinglePool* pool = pools->dropItemPool.Get())
            for (DropItem* d : pool->Owner().GetComponentsInChildren<DropItem>(false))
                if (d->Owner().ActiveSelf() && d->active) out.push_back(d);
        return out;
    }
    /// Drones on a job.
    std::vector<AI_Drone*> ActiveDrones() const {
        std::vector<AI_Drone*> out;
        for (AI_Drone* d : dronePool->Owner().GetComponentsInChildren<AI_Drone>(false))
            if (d->Owner().ActiveSelf() && d->active) out.push_back(d);
        return out;
    }
    int Stock(int buildingID, int itemID) const {
        const BuildingData* data = buildings->GetBuildingData(buildingID);
        if (!data) return -1;
        for (const BuildingGoodsData& g : data->GoodsDatas)
            if (g.ItemID == itemID) return g.Count;
        return 0;
    }
    const ItemConfig& Item(int id) const { return items->GetItemConfig(id); }

    TempDir content;
    engine::ComponentRegistry registry;
    std::unique_ptr<engine::TemplateLoader> loader;
    GameFixture game;
    std::unique_ptr<engine::PhysicsWorld> physics;
    bool loaded = false;

    EventLog analytics;
    SDKManager* sdk = nullptr;
    PoolManager* pools = nullptr;
    SinglePool* dronePool = nullptr;
    MapManager* map = nullptr;
    engine::SceneObject* buildingsRoot = nullptr;
    engine::SceneObject* plotsRoot = nullptr;
    BuildingManager* buildingManager = nullptr;
    ProductionManager* productionManager = nullptr;

    UserDataServices* user = nullptr;
    ItemServices* items = nullptr;
    BuildingServices* buildings = nullptr;
    ProductionServices* production = nullptr;
    LanguageServices* language = nullptr;
    MapServices* mapServices = nullptr;
};

/// A building record with levels, for "BuildingData".
inline std::string Unlocked(const std::vector<int>& ids) {
    std::string s = "{";
    for (size_t i = 0; i < ids.size(); ++i) s += (i ? "," : "") + ("\"" + std::to_string(ids[i]) + "\":{}");
    return s + "}";
}

}  // namespace production_test
