// The busy late-game world of BusyWorldBench (every island open, 400 trees and stones, 60 wild
// animals, 300 drops in flight) with the production on top, all from the shipped tables and
// templates: two farms and two pastures, all unlocked at their highest drone levels (six drones
// each), 36 plots of the quickest crop per farm so that every farm drone stays on a job, and both
// pastures full (every livestock kind up to its limit). BM_BusyWorldProduction runs whole frames
// (updates, streams, tweens, physics and contacts; target: median under 1.5 ms).
//
// The world warms up over 45 s of game time (half a minute or more of wall time), so it is made
// once for all the repetitions and released after the last one, before the next benchmark starts
// a game of its own. TARNWICK_BENCH_QUICK=1 cuts the warm-up to 5 s of game time: for checking
// that the benchmark runs (the test list does), not for figures.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/GameLauncher.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Json.h"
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
#include "production/AI_Drone.h"
#include "production/BuildingManager.h"
#include "production/Building_Farm.h"
#include "production/Building_Pasture.h"
#include "production/PastureAnimal.h"
#include "production/ProductionArea_Farm.h"
#include "production/ProductionComponents.h"
#include "production/ProductionManager.h"
#include "production/records/BuildingData.h"
#include "production/services/BuildingServices.h"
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

constexpr int kMapSize = 120;
constexpr int kIslands = 3;  // three 40-cell-wide islands side by side
constexpr int kResources = 400;
constexpr int kAnimals = 60;
constexpr int kDrops = 300;
constexpr int kPlotsPerFarm = 36;
constexpr int kQuickCrop = 1;     // the shipped crop with the shortest period (30 s)
constexpr int kHighestLevel = 5;  // level index of the sixth drone level row
constexpr int kDroneLevels = 6;   // drones per building at that level
constexpr int kRepetitions = 5;
constexpr int kFramesPerRepetition = 120;  // two seconds of game time

/// Frames of warm-up before the measured ones: 45 s of game time, 5 s in a quick run.
int WarmUpFrames() {
    const char* quick = std::getenv("TARNWICK_BENCH_QUICK");
    return (quick && *quick && std::string(quick) != "0" ? 5 : 45) * 60;
}

struct FarmPlace {
    int buildingID;
    Vec2 at;
};
struct PasturePlace {
    int buildingID;
    Vec2 at;
};
// One farm and one pasture on the outer islands, one of each on the middle one: drones cross
// resources, wild animals and drops on their way.
const FarmPlace kFarms[] = {{0, {20, 50}}, {2, {100, 70}}};
const PasturePlace kPastures[] = {{1, {60, 30}}, {3, {60, 90}}};
// Every pasture keeps every kind (hen, cow, sheep), in the shipped template's order.
const std::vector<std::string> kLivestockKinds = {"Livestock_Hen", "Livestock_Sheep", "Livestock_Cow"};

class BusyProductionWorld {
  public:
    BusyProductionWorld()
        : assets(dispatcher, std::string(TARNWICK_SOURCE_DIR) + "/content"),
          app(scene, dispatcher, platform) {
        Log::SetEchoToStderr(false);
        scene.SetDispatcher(&dispatcher);
        RegisterEngineComponents(registry);
        RegisterPhysicsComponents(registry);
        RegisterWorldComponents(registry);
        RegisterProductionComponents(registry);
        env.store = &store;
        env.assets = &assets;
        env.templates = &loader;
        env.settings.loadedWaitingTime = 0;
        store.Set(MapServices::kMapDataKey, R"({"unlockMapChunks": [0, 1, 2], "mapFruiterDatas": []})");
        store.Set(BuildingServices::kBuildingDataKey, BuildingRecord());

        auto& managers = scene.CreateObject("Managers");
        auto& poolObject = scene.CreateObject("PoolManager", &managers);
        pools = &poolObject.AddComponent<PoolManager>();
        for (auto [name, key] :
             std::vector<std::pair<const char*, const char*>>{{PoolManager::kDropItemPoolName, "DropItem"},
                                                              {PoolManager::kDronePoolName, "Drone"},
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
        for (int i = 0; i < kIslands; ++i) {
            const float w = kMapSize / float(kIslands);
            map->mapResourceUpdateBounds.push_back(
                {i, {{w * i + w / 2, kMapSize / 2.f, 0}, {w / 2, kMapSize / 2.f, 1}}});
        }
        // A blocking ring along the map's edge.
        TileMap& blocking = Tiles("tile_Collider", 4);
        for (int i = 0; i < kMapSize; ++i)
            for (CellPos c :
                 {CellPos{i, 0}, CellPos{i, kMapSize - 1}, CellPos{0, i}, CellPos{kMapSize - 1, i}})
                blocking.SetTile(c, "Block");
        blocking.Owner().AddComponent<TilemapCollider2D>();
        map->tile_Collider.Reset(&blocking);
        // 400 resource marks two cells apart, trees and stones alternating; 60 animal marks.
        TileMap& trees = Tiles("tile_TreeResourcePoint");
        TileMap& stones = Tiles("tile_StoneResourcePoint");
        for (int i = 0; i < kResources; ++i) {
            const int column = i % 20, row = i / 20;
            const CellPos cell{5 + column * 5 + row % 2 * 2, 4 + row * 5};
            ((column + row) % 2 ? stones : trees).SetTile(cell, "Mark");
        }
        TileMap& animals = Tiles("tile_NeutralAnimalPoint");
        for (int i = 0; i < kAnimals; ++i) animals.SetTile({7 + (i % 15) * 7, 6 + (i / 15) * 25}, "Mark");
        map->tile_TreeResourcePoint.Reset(&trees);
        map->tile_StoneResourcePoint.Reset(&stones);
        map->tile_NeutralAnimalPoint.Reset(&animals);

        // The production, as the level places it: plots under "Plots", buildings under "Buildings".
        auto& plotsRoot = scene.CreateObject("Plots");
        plotsRoot.AddComponent<ProductionManager>();
        auto& buildingsRoot = scene.CreateObject("Buildings");
        buildingsRoot.AddComponent<BuildingManager>();
        int areaID = 0;
        for (const FarmPlace& f : kFarms) {
            SceneObject& o =
                Place("Building_Farm", &buildingsRoot, f.at, "Building_" + std::to_string(f.buildingID));
            auto* farm = o.GetComponent<Building_Farm>();
            farm->buildingID = f.buildingID;
            farm->lockSprite = Sprite("production/Building_Farm_" + std::to_string(f.buildingID) + "_Locked");
            farm->unlockSprite = Sprite("production/Building_Farm_" + std::to_string(f.buildingID));
            // A 6 x 6 field beside the farm, 1.5 units apart.
            for (int i = 0; i < kPlotsPerFarm; ++i) {
                const Vec2 at = f.at + Vec2{-4.f + (i % 6) * 1.5f, 3.f + (i / 6) * 1.5f};
                SceneObject& p =
                    Place("ProductionArea_Farm", &plotsRoot, at, "ProductionArea_" + std::to_string(areaID));
                auto* plot = p.GetComponent<ProductionArea_Farm>();
                plot->areaID = areaID++;
                plot->productionID = kQuickCrop;
                farm->productionAreas.emplace_back(plot);
            }
        }
        for (const PasturePlace& p : kPastures) {
            SceneObject& o =
                Place("Building_Pasture", &buildingsRoot, p.at, "Building_" + std::to_string(p.buildingID));
            auto* pasture = o.GetComponent<Building_Pasture>();
            pasture->buildingID = p.buildingID;
            pasture->lockSprite =
                Sprite("production/Building_Pasture_" + std::to_string(p.buildingID) + "_Locked");
            pasture->unlockSprite = Sprite("production/Building_Pasture_" + std::to_string(p.buildingID));
            pasture->animalPrototypes = kLivestockKinds;
            pastures.push_back(pasture);
        }

        picker = &scene.CreateObject("Collector");
        picker->transform().SetPosition({1e5f, 1e5f, 0});

        // Every object looks its services and managers up at start-up: the managers this world
        // does not need are placed bare.
        launcher = &PlaceLauncher(scene, env, GameLauncher::GameServiceList(), true, silentAudio);
        for (int i = 0; i < 600 && !launcher->allProgramLoadDone; ++i) app.RunFrame();
        if (!launcher->allProgramLoadDone) return;

        // Every point on the chance, and room for 60 wild animals.
        GameServices* game = launcher->GetService<GameServices>();
        game->commonData.Common_1 = 100;
        game->commonData.NeutralWeight = 100;
        for (auto& [kind, limit] : map->animalMaxCount) limit = kAnimals;
        map->CreateWorldResource();
        for (int pass = 0; pass < 20 && Animals() < kAnimals; ++pass) map->CreateNeutralAnimal();
        // No more wild animals than that for the rest of the run.
        for (auto& [kind, limit] : map->animalMaxCount) limit = map->animalCount[kind];
        game->commonData.Common_1 = 30;
        game->commonData.NeutralWeight = 30;

        const ItemConfig& wood = launcher->GetService<ItemServices>()->GetItemConfig(1);
        for (int i = 0; i < kDrops; ++i)
            pools->OutDropItems(1, wood, {5.f + (i % 30) * 3.7f, 5.f + (i / 30) * 11.f}, picker, true);

        // Past the pop-out (every drop is flying) and past the first harvests: the farms' drones
        // plant and harvest in turn, and harvested crops fly to them.
        for (int i = 0, n = WarmUpFrames(); i < n; ++i) app.RunFrame();
        // The livestock's cooldowns run in step since the start; spread them over the next
        // seconds, as for pastures filled at different times, so that the measured frames see
        // the pasture drones at work too.
        int n = 0;
        for (Building_Pasture* pasture : Pastures())
            for (auto& a : pasture->animals)
                if (PastureAnimal* animal = a.Get()) animal->collectCoolDown = 1.5f * (n++ % 9);
    }

    /// Every building at its highest levels; each pasture holds every kind up to its limit.
    std::string BuildingRecord() {
        // Limits of the shipped livestock table: hen 4, cow 2, sheep 3.
        const std::vector<std::pair<int, int>> kinds = {{1, 4}, {3, 3}, {2, 2}};
        Json record = Json::object();
        for (const FarmPlace& f : kFarms)
            record[std::to_string(f.buildingID)] = BuildingData{kHighestLevel, kHighestLevel, 0, {}, {}};
        for (const PasturePlace& p : kPastures) {
            BuildingData data{kHighestLevel, kHighestLevel, 0, {}, {}};
            int k = 0;
            for (auto [animalID, limit] : kinds)
                for (int i = 0; i < limit; ++i, ++k)
                    data.animalDatas.push_back(
                        {animalID, p.at.x - 3.f + (k % 5) * 1.5f, p.at.y - 2.f - (k / 5) * 1.5f});
            record[std::to_string(p.buildingID)] = data;
        }
        return record.dump();
    }

    SceneObject& Place(const std::string& key, SceneObject* parent, Vec2 at, const std::string& name) {
        SceneObject* o = loader.Instantiate(scene, key, parent);
        o->SetName(name);
        o->transform().SetPosition(Vec3(at, 0));
        return *o;
    }
    TileMap& Tiles(const std::string& name, int layer = 0) {
        auto& o = scene.CreateObject(name);
        o.SetLayer(layer);
        return o.AddComponent<TileMap>();
    }
    const std::vector<Building_Pasture*>& Pastures() const { return pastures; }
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
    int DronesOut(DroneType type) const {
        int n = 0;
        if (SinglePool* pool = pools->dronePool.Get())
            for (AI_Drone* d : pool->Owner().GetComponentsInChildren<AI_Drone>(false))
                n += d->active && d->droneType == type ? 1 : 0;
        return n;
    }
    int Livestock() const {
        int n = 0;
        for (Building_Pasture* p : Pastures()) n += static_cast<int>(p->animals.size());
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
    SceneObject* picker = nullptr;
    GameLauncher* launcher = nullptr;
    std::vector<Building_Pasture*> pastures;
};

/// The world of the current benchmark's repetitions; released after the last.
std::unique_ptr<BusyProductionWorld> sharedWorld;
int repetitionsRun = 0;

/// Releases the shared world after the last repetition, however that repetition ends.
struct RepetitionEnd {
    ~RepetitionEnd() {
        if (++repetitionsRun < kRepetitions) return;
        sharedWorld.reset();
        repetitionsRun = 0;
    }
};

void BM_BusyWorldProduction(benchmark::State& state) {
    RepetitionEnd end;
    if (!sharedWorld) sharedWorld = std::make_unique<BusyProductionWorld>();
    BusyProductionWorld& world = *sharedWorld;
    if (!world.launcher || !world.launcher->allProgramLoadDone) {
        state.SkipWithError("the world did not start");
        return;
    }
    // Drones out, sampled every frame: the means say how busy the drones were during the run.
    // A farm drone home from a job waits for its farm's next one-second pass, so the farms' mean
    // stays a little below their 12.
    double farmDrones = 0, pastureDrones = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        world.app.RunFrame();
        state.PauseTiming();
        farmDrones += world.DronesOut(DroneType::Farm);
        pastureDrones += world.DronesOut(DroneType::Pasture);
        ++frames;
        state.ResumeTiming();
    }
    state.counters["resources"] = world.Resources();
    state.counters["animals"] = world.Animals();
    state.counters["flying_drops"] = world.FlyingDrops();
    state.counters["livestock"] = world.Livestock();
    state.counters["farm_drones_out"] = frames ? farmDrones / frames : 0;
    state.counters["pasture_drones_out"] = frames ? pastureDrones / frames : 0;
    state.counters["drones_max"] = kDroneLevels * 4;
}
// A fixed count of frames, so that each repetition is one call on the shared world (the count of
// repetitions given here is not changed by the command line's).
BENCHMARK(BM_BusyWorldProduction)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kFramesPerRepetition)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

}  // namespace
