// A busy late-game world with the real world classes: every island open, 400 trees and stones,
// 60 wild animals wandering, 300 drops in flight toward a far picker, on a 120 x 120 map with a
// blocking coast. BM_BusyWorld runs whole frames (updates, streams, tweens, physics and contacts;
// target: median under 1 ms); BM_BusyWorldSpawnPass runs one tree, stone and animal pass over every
// point of the full map (target: under 0.2 ms); BM_BusyWorldScaled runs the same world made 1, 2, 4
// and 8 times as large (a frame should cost no more than the world's size times as much).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameLauncher.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLoader.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TilemapCollider2D.h"
#include "engine/platform/App.h"
#include "engine/platform/EngineComponents.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/TileMap.h"
#include "engine/storage/MemoryStore.h"
#include "support/GameFixture.h"
#include "tables/GameServices.h"
#include "tables/ItemServices.h"
#include "world/DropItem.h"
#include "world/MapManager.h"
#include "world/NeutralAnimal.h"
#include "world/PoolManager.h"
#include "world/WorldComponents.h"
#include "world/WorldResources.h"
#include "world/services/MapServices.h"

namespace {

using namespace engine;

// One scale's world: three 40-cell-wide islands side by side, 120 cells tall.
constexpr int kMapHeight = 120;
constexpr int kIslandWidth = 40;
constexpr int kIslands = 3;
constexpr int kResources = 400;
constexpr int kAnimals = 60;
constexpr int kDrops = 300;

class BusyWorld {
  public:
    /// `scale` times the islands side by side (the map that much wider), resources, animals and
    /// drops; `withPlayer`: an object named "Player" stands on the first island, as in the game.
    explicit BusyWorld(int scale = 1, bool withPlayer = false)
        : assets(dispatcher, std::string(TARNWICK_SOURCE_DIR) + "/content"),
          app(scene, dispatcher, platform) {
        Log::SetEchoToStderr(false);
        scene.SetDispatcher(&dispatcher);
        RegisterEngineComponents(registry);
        RegisterPhysicsComponents(registry);
        RegisterWorldComponents(registry);
        env.store = &store;
        env.assets = &assets;
        env.templates = &loader;
        env.settings.loadedWaitingTime = 0;
        const int islands = kIslands * scale, mapWidth = kIslandWidth * islands;
        const int animalCount = kAnimals * scale, drops = kDrops * scale;
        std::string open;
        for (int i = 0; i < islands; ++i) open += (i ? ", " : "") + std::to_string(i);
        store.Set(MapServices::kMapDataKey,
                  R"({"unlockMapChunks": [)" + open + R"(], "mapFruiterDatas": []})");

        auto& managers = scene.CreateObject("Managers");
        auto& poolObject = scene.CreateObject("PoolManager", &managers);
        pools = &poolObject.AddComponent<PoolManager>();
        for (auto [name, key] :
             std::vector<std::pair<const char*, const char*>>{{"Pool_DropItem", "DropItem"},
                                                              {"Pool_Chest", "Chest"},
                                                              {"Pool_Fruit", "Fruit"},
                                                              {"Pool_Tree_Oak", "Tree_Oak"},
                                                              {"Pool_Tree_Pine", "Tree_Pine"},
                                                              {"Pool_Stone_Grey", "Stone_Grey"},
                                                              {"Pool_Stone_Ore", "Stone_Ore"},
                                                              {"Pool_Animal_Rabbit", "Animal_Rabbit"},
                                                              {"Pool_Animal_Boar", "Animal_Boar"}}) {
            auto& o = scene.CreateObject(name, &poolObject);
            o.AddComponent<SinglePool>().templateKey = key;
        }

        auto& mapObject = scene.CreateObject("MapManager", &managers);
        map = &mapObject.AddComponent<MapManager>();
        for (int i = 0; i < islands; ++i) {
            const float w = kIslandWidth;
            map->mapResourceUpdateBounds.push_back(
                {i, {{w * i + w / 2, kMapHeight / 2.f, 0}, {w / 2, kMapHeight / 2.f, 1}}});
        }
        // A blocking ring along the map's edge.
        TileMap& blocking = Tiles("tile_Collider", 4);
        for (int i = 0; i < mapWidth; ++i)
            for (CellPos c : {CellPos{i, 0}, CellPos{i, kMapHeight - 1}}) blocking.SetTile(c, "Block");
        for (int i = 0; i < kMapHeight; ++i)
            for (CellPos c : {CellPos{0, i}, CellPos{mapWidth - 1, i}}) blocking.SetTile(c, "Block");
        blocking.Owner().AddComponent<TilemapCollider2D>();
        map->tile_Collider.Reset(&blocking);
        // 400 resource marks (for each scale) two cells apart, trees and stones alternating; 60
        // animal marks. Each scale's share lies on its own three islands.
        TileMap& trees = Tiles("tile_TreeResourcePoint");
        TileMap& stones = Tiles("tile_StoneResourcePoint");
        TileMap& animals = Tiles("tile_NeutralAnimalPoint");
        for (int part = 0; part < scale; ++part) {
            const int x0 = part * kIslandWidth * kIslands;
            for (int i = 0; i < kResources; ++i) {
                const int column = i % 20, row = i / 20;
                const CellPos cell{x0 + 5 + column * 5 + row % 2 * 2, 4 + row * 5};
                ((column + row) % 2 ? stones : trees).SetTile(cell, "Mark");
            }
            for (int i = 0; i < kAnimals; ++i)
                animals.SetTile({x0 + 7 + (i % 15) * 7, 6 + (i / 15) * 25}, "Mark");
        }
        map->tile_TreeResourcePoint.Reset(&trees);
        map->tile_StoneResourcePoint.Reset(&stones);
        map->tile_NeutralAnimalPoint.Reset(&animals);

        // Each scale's drops fly toward a picker of their own, far above the middle of its islands,
        // so that the drops of one scale never fly over the islands of another.
        for (int part = 0; part < scale; ++part) {
            pickers.push_back(&scene.CreateObject("Collector"));
            pickers.back()->transform().SetPosition(
                {part * kIslandWidth * kIslands + kIslandWidth * kIslands / 2.f, 1e5f, 0});
        }
        picker = pickers.front();
        if (withPlayer) scene.CreateObject("Player").transform().SetPosition({20, 60, 0});

        // Every object looks its services and managers up at start-up: the managers this world
        // does not need are placed bare.
        launcher = &PlaceLauncher(scene, env, GameLauncher::GameServiceList(), true, silentAudio);
        for (int i = 0; i < 600 && !launcher->allProgramLoadDone; ++i) app.RunFrame();
        if (!launcher->allProgramLoadDone) return;

        // Every point on the chance, and room for 60 wild animals.
        GameServices* game = launcher->GetService<GameServices>();
        game->commonData.Common_1 = 100;
        game->commonData.NeutralWeight = 100;
        for (auto& [kind, limit] : map->animalMaxCount) limit = animalCount;
        map->CreateWorldResource();
        for (int pass = 0; pass < 20 && Animals() < animalCount; ++pass) map->CreateNeutralAnimal();
        // No more wild animals than that for the rest of the run.
        for (auto& [kind, limit] : map->animalMaxCount) limit = map->animalCount[kind];
        game->commonData.Common_1 = 30;
        game->commonData.NeutralWeight = 30;

        const ItemConfig& wood = launcher->GetService<ItemServices>()->GetItemConfig(1);
        for (int i = 0; i < drops; ++i) {
            const int part = i / kDrops, j = i % kDrops;
            const float x0 = static_cast<float>(part * kIslandWidth * kIslands);
            pools->OutDropItems(1, wood, {x0 + 5.f + (j % 30) * 3.7f, 5.f + (j / 30) * 11.f}, pickers[part],
                                true);
        }
        // Past the pop-out: every drop is flying.
        for (int i = 0; i < 70; ++i) app.RunFrame();
    }

    TileMap& Tiles(const std::string& name, int layer = 0) {
        auto& o = scene.CreateObject(name);
        o.SetLayer(layer);
        return o.AddComponent<TileMap>();
    }
    template <typename T>
    int CountActive(SinglePool* pool) const {
        return pool ? static_cast<int>(pool->Owner().GetComponentsInChildren<T>(false).size()) : 0;
    }
    int Resources() const {
        int n = 0;
        for (auto& p : pools->treeWorldResourcePools) n += CountActive<WorldResources>(p.Get());
        for (auto& p : pools->stoneWorldResourcePools) n += CountActive<WorldResources>(p.Get());
        return n;
    }
    int Animals() const {
        int n = 0;
        for (auto& p : pools->neutralAnimalPools) n += CountActive<NeutralAnimal>(p.Get());
        return n;
    }
    int FlyingDrops() const {
        int n = 0;
        for (DropItem* d : pools->dropItemPool->Owner().GetComponentsInChildren<DropItem>(false))
            n += d->isPickUp && d->itemDuration >= d->waitTime ? 1 : 0;
        return n;
    }

    std::unique_ptr<engine::AudioDevice> silentAudio;  // made before the scene, so it goes after it
    Dispatcher dispatcher{1};
    Scene scene{11};
    AssetStore assets;
    MemoryStore store;
    HeadlessPlatform platform;
    App app;
    ComponentRegistry registry;
    TemplateLoader loader{{&registry, [this](const std::string& key) { return assets.FindTemplate(key); }}};
    GameEnvironment env;
    std::unique_ptr<PhysicsWorld> physics = std::make_unique<PhysicsWorld>(scene);
    PoolManager* pools = nullptr;
    MapManager* map = nullptr;
    SceneObject* picker = nullptr;  // the first scale's
    std::vector<SceneObject*> pickers;
    GameLauncher* launcher = nullptr;
};

void Report(benchmark::State& state, const BusyWorld& world) {
    state.counters["resources"] = world.Resources();
    state.counters["animals"] = world.Animals();
    state.counters["flying_drops"] = world.FlyingDrops();
}

void BM_BusyWorld(benchmark::State& state) {
    BusyWorld world;
    if (!world.launcher || !world.launcher->allProgramLoadDone) {
        state.SkipWithError("the world did not start");
        return;
    }
    for (auto _ : state) world.app.RunFrame();
    Report(state, world);
}
BENCHMARK(BM_BusyWorld)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_BusyWorldSpawnPass(benchmark::State& state) {
    BusyWorld world;
    if (!world.launcher || !world.launcher->allProgramLoadDone) {
        state.SkipWithError("the world did not start");
        return;
    }
    // The worst pass: every point draws its chance and every one is tested.
    GameServices* game = world.launcher->GetService<GameServices>();
    game->commonData.Common_1 = 100;
    game->commonData.NeutralWeight = 100;
    // Points the animals walked away from fill now; a frame later the world is settled and full.
    world.map->CreateWorldResource();
    world.map->CreateNeutralAnimal();
    world.app.RunFrame();
    for (auto _ : state) {
        world.map->CreateWorldResource();
        world.map->CreateNeutralAnimal();
    }
    Report(state, world);
}
BENCHMARK(BM_BusyWorldSpawnPass)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The busy world made 1, 2, 4 and 8 times as large (islands, resources, animals and drops), with
// a player or without: a frame's update should grow with the world, not faster. Each repetition
// makes its world afresh and runs the same 240 frames (four seconds of game time), so that every
// scale is measured over the same stretch of its world's life.
void BM_BusyWorldScaled(benchmark::State& state) {
    BusyWorld world(static_cast<int>(state.range(0)), state.range(1) != 0);
    if (!world.launcher || !world.launcher->allProgramLoadDone) {
        state.SkipWithError("the world did not start");
        return;
    }
    for (auto _ : state) world.app.RunFrame();
    Report(state, world);
}
BENCHMARK(BM_BusyWorldScaled)
    ->ArgNames({"scale", "player"})
    ->ArgsProduct({{1, 2, 4, 8}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(240)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
