#pragma once
// A small world for the world tests: the shipped tables, templates and item pictures in a content
// folder of its own (tests overwrite single tables before the launch), the game's services, a
// template loader with the engine, physics and world components, a physics world, and helpers
// that place pools, tile maps, a player and pickers.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AnalyticsSink.h"
#include "ads/SDKManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLoader.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/EngineComponents.h"
#include "engine/render/TileMap.h"
#include "save/UserDataServices.h"
#include "support/GameFixture.h"
#include "tables/GameServices.h"
#include "tables/ItemServices.h"
#include "world/DropGoodsReceiver.h"
#include "world/DropItem.h"
#include "world/MapManager.h"
#include "world/PoolManager.h"
#include "world/SinglePool.h"
#include "world/WorldComponents.h"
#include "world/services/MapServices.h"

namespace world_test {

/// A drone stand-in: keeps what drops hand it.
struct GoodsLog : engine::Component, DropGoodsReceiver {
    struct Entry {
        int itemID, count;
    };
    std::vector<Entry> received;
    void AddGoods(int itemID, int count) override { received.push_back({itemID, count}); }
};

/// Keeps every design event it is sent.
class RecordingAnalytics : public AnalyticsSink {
  public:
    void Initialize() override {}
    void DesignEvent(const std::string& eventName) override { events.push_back(eventName); }
    std::vector<std::string> events;
};

class WorldGame {
  public:
    WorldGame() : game(content.Path()) {
        namespace fs = std::filesystem;
        const fs::path shipped = fs::path(TARNWICK_SOURCE_DIR) / "content";
        for (const char* part :
             {"tables", "templates", "sprites/ItemSpriteAssets", "sprites/NpcImageAssets"}) {
            fs::create_directories(fs::path(content.Path()) / part);
            fs::copy(shipped / part, fs::path(content.Path()) / part,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        engine::RegisterEngineComponents(registry);
        engine::RegisterPhysicsComponents(registry);
        RegisterWorldComponents(registry);
        registry.Register<GoodsLog>("GoodsLog");
        loader = std::make_unique<engine::TemplateLoader>(engine::TemplateEnvironment{
            &registry, [this](const std::string& key) { return game.assets.FindTemplate(key); }});
        game.env.templates = loader.get();
        physics = std::make_unique<engine::PhysicsWorld>(game.scene);
    }

    /// A table of the shipped content replaced before the launch.
    void WriteTable(const std::string& key, const std::string& json) {
        content.Write("tables/" + key + ".json", json);
    }
    /// The common row with the spawn settings (the rest as shipped).
    void WriteCommon(int common0, int common1, int neutralInterval, int neutralWeight,
                     int chestResource = 50) {
        WriteTable(
            "Store_Common",
            "[{\"Common_0\": " + std::to_string(common0) + ", \"Common_1\": " + std::to_string(common1) +
                ", \"Common_2\": 0, \"Knapsack\": [50, 150, 400, 900, 2000], \"BackpackGrid\": 4, "
                "\"NeutralInterval\": " +
                std::to_string(neutralInterval) + ", \"NeutralWeight\": " + std::to_string(neutralWeight) +
                ", \"FishSpeed\": 500.0, \"ChestResource\": " + std::to_string(chestResource) + "}]");
    }

    /// Places what the test needs, launches the game's services and runs until start-up ended.
    /// Without a PoolManager of the test's own, one with the standard pools is made. With the
    /// advert front, design events reach `analytics`.
    void Launch(std::function<void(engine::Scene&)> build = nullptr, bool withAdvertFront = false) {
        game.env.analytics = &analytics;
        SDKManager* front = nullptr;
        game.Launch(GameLauncher::GameServiceList(),
                    [this, build, withAdvertFront, &front](engine::Scene& scene) {
                        if (withAdvertFront)
                            front = &scene.CreateObject("SDKManager").AddComponent<SDKManager>();
                        managers = &scene.CreateObject("Managers");
                        if (build) build(scene);
                        if (!pools) {
                            auto& o = scene.CreateObject("PoolManager", managers);
                            pools = &o.AddComponent<PoolManager>();
                            AddPool(o, "Pool_DropItem", "DropItem");
                            AddPool(o, "Pool_Chest", "Chest");
                            AddPool(o, "Pool_Fruit", "Fruit");
                            AddPool(o, "Pool_Tree_Oak", "Tree_Oak");
                            AddPool(o, "Pool_Stone_Grey", "Stone_Grey");
                            AddPool(o, "Pool_Animal_Rabbit", "Animal_Rabbit");
                        }
                    });
        if (front) game.launcher->sdkManager = engine::Ref<SDKManager>(front);
        loaded = game.RunUntilLoaded();
        ASSERT_TRUE(loaded);
        user = game.launcher->GetService<UserDataServices>();
        items = game.launcher->GetService<ItemServices>();
        mapServices = game.launcher->GetService<MapServices>();
        gameServices = game.launcher->GetService<GameServices>();
    }

    static SinglePool& AddPool(engine::SceneObject& parent, const std::string& name, const std::string& key) {
        auto& o = parent.GetScene().CreateObject(name, &parent);
        auto& pool = o.AddComponent<SinglePool>();
        pool.templateKey = key;
        return pool;
    }
    /// A tile map at the origin with a tile in each of `cells`.
    static engine::TileMap& Tiles(engine::Scene& scene, const std::string& name,
                                  const std::vector<engine::CellPos>& cells, int layer = 0) {
        auto& o = scene.CreateObject(name);
        o.SetLayer(layer);
        auto& map = o.AddComponent<engine::TileMap>();
        for (engine::CellPos c : cells) map.SetTile(c, "Mark");
        return map;
    }

    /// Frames of 1/60 s for about `seconds`.
    void Seconds(double seconds) {
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) game.scene.Frame(1.f / 60);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game.scene.Frame(1.f / 60);
    }
    engine::SceneObject& Player(engine::Vec2 at) {
        auto& o = game.scene.CreateObject("Player");
        o.transform().SetPosition(engine::Vec3(at, 0));
        return o;
    }
    /// Every active T below `root`, in tree order.
    template <typename T>
    static std::vector<T*> Active(const engine::SceneObject& root) {
        return root.GetComponentsInChildren<T>(false);
    }
    /// Fills every backpack slot with single units of a goods item that does not stack.
    void FillBackpack() {
        ItemConfig filler;
        filler.ID = 1201;
        filler.ItemType = 0;
        filler.Stacked = 0;
        while (user->AddItem(filler)) {
        }
    }
    const ItemConfig& Item(int id) const { return items->GetItemConfig(id); }

    TempDir content;
    RecordingAnalytics analytics;
    engine::ComponentRegistry registry;
    std::unique_ptr<engine::TemplateLoader> loader;
    GameFixture game;
    std::unique_ptr<engine::PhysicsWorld> physics;
    bool loaded = false;

    engine::SceneObject* managers = nullptr;
    PoolManager* pools = nullptr;
    UserDataServices* user = nullptr;
    ItemServices* items = nullptr;
    MapServices* mapServices = nullptr;
    GameServices* gameServices = nullptr;
};

}  // namespace world_test
