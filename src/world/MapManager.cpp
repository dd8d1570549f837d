/*
 * Sets up the map's islands at start-up, opens them during play, and keeps trees, stones and wild
 * animals spawning. `Init` fetches the services and must come before `OnAwake`, which checks saved
 * data against the level, scans the tile maps into cell lists, prepares signs and clouds, makes a
 * first spawn and starts a one-second clock. The spawn passes and the collect-all action work from
 * those cell lists, while `mapResourceUpdateBounds` tells which island a point lies on and so
 * whether it may spawn. An opening island arrives through the map service's stream, whose handler
 * clears the blocking tiles, hides the sign and fades the clouds.
 */
#include "world/MapManager.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/GameLookup.h"
#include "production/services/ProductionServices.h"
#include "save/SavedValueCheck.h"
#include "save/UserDataServices.h"
#include "tables/GameServices.h"
#include "world/BaseAnimal.h"
#include "world/Fruiter.h"
#include "world/IslandLinkPoint.h"
#include "world/MapCloudMask.h"
#include "world/MapPlacedObject.h"
#include "world/PoolManager.h"
#include "world/SinglePool.h"
#include "world/TipsObject.h"
#include "world/WorldPlayer.h"
#include "world/WorldResources.h"
#include "world/services/MapServices.h"

namespace {

// Spawn rolls are drawn from this range, and a draw at or above the chance skips the point: with a
// chance of 30, 29 passes and 30 does not.
constexpr int kChanceRange = 100;

/// Every cell of `map`'s cell rectangle that holds a tile, by x, then y.
void ScanCells(const engine::TileMap* map, const engine::CellBounds& box, std::vector<engine::CellPos>& out) {
    // A missing map adds nothing. The upper bounds are exclusive, so a box from 0 to 3 covers
    // columns 0, 1 and 2.
    if (!map) return;
    for (int x = box.xMin; x < box.xMax; ++x)
        for (int y = box.yMin; y < box.yMax; ++y)
            if (map->HasTile(x, y)) out.push_back({x, y});
}

// One cell is one world unit, so cell (3, 5) has its corner at (3, 5, 0).
engine::Vec3 CornerPoint(engine::CellPos cell) {
    return {static_cast<float>(cell.x), static_cast<float>(cell.y), 0};
}

}  // namespace

void MapManager::Init() {
    productionServices = &Game().Service<ProductionServices>();
    gameServices = &Game().Service<GameServices>();
    mapServices = &Game().Service<MapServices>();
    userDataServices = &Game().Service<UserDataServices>();
}

// The order matters. Saved entries are checked before the placed objects start from them, blocking
// cells are gathered before the link points clear theirs, and pools and spawn points are ready
// before the first spawn.
void MapManager::OnAwake() {
    mapServiceStreams.Dispose();
    if (MapServices* map = mapServices) {
        mapServiceStreams += map->SubMapOpening().Subscribe([this](const int& id) {
            UnlockIsland(id);
            UnlockCloudMask(id);
        });
        // Fruit counts live on the trees during play and are copied into the map record when a
        // save is announced.
        mapServiceStreams += map->SubSaving().Subscribe([this, map](const bool&) {
            for (const Fruiter* fruiter : GetAllFruiter())
                if (fruiter) map->SetFruitCount(fruiter->ID, fruiter->fruitCount);
        });
    }
    poolManager.Reset(&Game().Manager<PoolManager>());
    CheckSavedIslands();
    PrepareSpawning();
    GatherBlockingCells();
    SetUpLinkPoints();
    SetUpCloudMasks();
    GatherSpawnPoints();
    InitPlacedObjects();

    CreateWorldResource();
    CreateNeutralAnimal();
    spawnClock.Dispose();
    spawnClock = GetScene().Interval(1).Subscribe([this](const int64_t&) { SpawnClockTick(); });
}

void MapManager::Destroyed() {
    spawnClock.Dispose();
    mapServiceStreams.Dispose();
}

// ---- start-up ---------------------------------------------------------------------------------

void MapManager::CheckSavedIslands() {
    // The level's islands: its island areas and its link points. A level that names none (a bare
    // test world) cannot tell a stored island from an unknown one, so nothing is dropped there.
    std::set<int> islands{0};
    for (const MapResourceUpdateBounds& area : mapResourceUpdateBounds) islands.insert(area.mapID);
    if (engine::SceneObject* root = islandLinkPointRoot.Get())
        for (const auto& child : root->Children())
            if (const IslandLinkPoint* point = child->GetComponent<IslandLinkPoint>())
                islands.insert(point->mapID);
    // Runs before the early return below, because it has its own guards against a level without
    // trees or signs.
    CheckSavedTreesAndSigns();
    if (islands.size() == 1) return;
    auto isIsland = [&islands](int id) { return islands.count(id) > 0; };
    if (mapServices) {
        SavedValueCheck check(MapServices::kMapDataKey);
        CheckMapData(mapServices->mapData, isIsland, check);
    }
    if (userDataServices) userDataServices->DropUnknownIslands(isIsland);
}

void MapManager::CheckSavedTreesAndSigns() {
    // Only against a level that has them: a bare test world cannot tell an unknown one.
    std::set<int> trees;
    for (const Fruiter* tree : GetAllFruiter())
        if (tree) trees.insert(tree->ID);
    if (mapServices && !trees.empty()) {
        auto& saved = mapServices->mapData.mapFruiterDatas;
        // With 5 saved trees of which 2 are unknown, 3 stay and the report says "2 entries".
        const size_t before = saved.size();
        saved.erase(std::remove_if(saved.begin(), saved.end(),
                                   [&](const MapFruiterData& f) { return !trees.count(f.id); }),
                    saved.end());
        if (saved.size() != before) {
            SavedValueCheck check(MapServices::kMapDataKey);
            check.Report("mapFruiterDatas", std::to_string(before - saved.size()) + " entries",
                         "name no fruit tree of the level; dropped");
        }
    }
    std::set<int> signs;
    if (engine::SceneObject* root = tipsRoot.Get())
        for (const TipsObject* sign : root->GetComponentsInChildren<TipsObject>(true))
            if (sign) signs.insert(sign->tipsID);
    if (userDataServices && !signs.empty()) userDataServices->DropUnknownReadSigns(signs);
}

void MapManager::PrepareSpawning() {
    ResetLivestockCounts(productionServices, animalMaxCount, animalCount);
    createWorldResourceTime = 0;
    createNeutralAnimalTime = 0;
    // Resources laid out in the level do not come through a spawn pass, so they are started here.
    if (engine::SceneObject* ground = ground_Resource.Get())
        for (WorldResources* resource : ground->GetComponentsInChildren<WorldResources>(false))
            resource->Init();
}

// This list is a snapshot: removing a tile later does not shorten it, so a link point can still
// find its cells when its island opens.
void MapManager::GatherBlockingCells() {
    tileColliderPoints.clear();
    if (const engine::TileMap* map = tile_Collider.Get())
        ScanCells(map, map->GetCellBounds(), tileColliderPoints);
}

// Works on the blocking cells whose corner, not centre, lies in the point's collider box; a box
// from x 2.5 to 4.5 takes columns 3 and 4. Removing and gathering are independent: at start-up
// both may happen, at an unlock only the removal.
void MapManager::ClearLinkPointCells(IslandLinkPoint& point, bool removeTiles,
                                     std::vector<engine::CellPos>* gathered) {
    const engine::Collider* collider = point.pointCollider.Get();
    if (!collider) return;
    const engine::Bounds box = collider->GetBounds();
    engine::TileMap* map = tile_Collider.Get();
    for (engine::CellPos cell : tileColliderPoints) {
        if (!box.Contains(CornerPoint(cell))) continue;
        if (removeTiles && map) map->RemoveTile(cell);
        if (gathered) gathered->push_back(cell);
    }
}

void MapManager::SetUpLinkPoints() {
    islandLinkPointDIC.clear();
    engine::SceneObject* root = islandLinkPointRoot.Get();
    if (!root) return;
    for (const auto& child : root->Children()) {
        IslandLinkPoint* point = child->GetComponent<IslandLinkPoint>();
        if (!point) continue;
        // An island that is already open has its passage cleared right here and its sign hidden
        // below; a closed one only has its cells listed.
        const bool open = mapServices->MapIsUnlock(point->mapID);
        point->Init();
        point->tileInBoundsPoints.clear();
        ClearLinkPointCells(*point, open, &point->tileInBoundsPoints);
        // The first point of an island keeps the entry. A second one is still set up, but an
        // unlock will not reach it.
        if (!islandLinkPointDIC.try_emplace(point->mapID, point).second)
            engine::Log::Error("场景错误: a second link point for island " + std::to_string(point->mapID) +
                               " ('" + child->Name() + "')");
        if (open) child->SetActive(false);
    }
}

void MapManager::SetUpCloudMasks() {
    cloudMaskDIC.clear();
    engine::SceneObject* root = cloudMaskRoot.Get();
    if (!root) return;
    for (const auto& child : root->Children()) {
        MapCloudMask* mask = child->GetComponent<MapCloudMask>();
        if (!mask) continue;
        const bool open = mapServices->MapIsUnlock(mask->mapID);
        child->SetActive(!open);
        cloudMaskDIC[mask->mapID].emplace_back(mask);
    }
}

void MapManager::GatherSpawnPoints() {
    tileTreeResourcePoints.clear();
    tileStoneResourcePoints.clear();
    treePointResources.clear();
    stonePointResources.clear();
    tileNeutralAnimalPoints.clear();
    // Stone marks are read over the tree map's rectangle.
    if (const engine::TileMap* trees = tile_TreeResourcePoint.Get()) {
        const engine::CellBounds box = trees->GetCellBounds();
        ScanCells(trees, box, tileTreeResourcePoints);
        // Both lists share one rectangle, so a stone mark outside it is not gathered, and without
        // a tree map there are no stone points.
        ScanCells(tile_StoneResourcePoint.Get(), box, tileStoneResourcePoints);
    }
    if (const engine::TileMap* animals = tile_NeutralAnimalPoint.Get())
        ScanCells(animals, animals->GetCellBounds(), tileNeutralAnimalPoints);
}

void MapManager::InitPlacedObjects() {
    // Looks at direct children only. The cast finds the components that also have
    // `MapPlacedObject` as a second base beside `Component`.
    for (const engine::Ref<engine::SceneObject>& rootRef : {tipsRoot, fishingPointRoot, fruiterRoot}) {
        engine::SceneObject* root = rootRef.Get();
        if (!root) continue;
        for (const auto& child : root->Children())
            for (const auto& c : child->Components())
                if (auto* placed = dynamic_cast<MapPlacedObject*>(c.get())) placed->Init();
    }
}

// ---- islands ----------------------------------------------------------------------------------

int MapManager::GetPointInMapIndex(engine::Vec2 point) const {
    // The first area that contains the point decides, also where areas overlap; -1 means it lies
    // in none.
    const engine::Vec3 p(point, 0);
    for (const MapResourceUpdateBounds& area : mapResourceUpdateBounds)
        if (area.bounds.Contains(p)) return area.mapID;
    return -1;
}

bool MapManager::PointInMapUnlock(engine::Vec2 point) const {
    const engine::Vec3 p(point, 0);
    for (const MapResourceUpdateBounds& area : mapResourceUpdateBounds)
        if (area.bounds.Contains(p)) return mapServices->MapIsUnlock(area.mapID);
    // A point outside every area counts as closed, so nothing spawns there.
    return false;
}

void MapManager::UnlockIsland(int id) {
    if (IslandLinkPoint* point = GetIslandLinkPoint(id)) {
        ClearLinkPointCells(*point, true, nullptr);
        point->Owner().SetActive(false);
    }
    // Fills the new island at once instead of waiting for the clock. `FillResourcePoints` asks
    // `MapIsUnlock`, so the island must already count as open when the stream fires.
    CreateWorldResource();
}

void MapManager::UnlockCloudMask(int mapID) {
    auto it = cloudMaskDIC.find(mapID);
    if (it == cloudMaskDIC.end()) return;
    for (const engine::Ref<MapCloudMask>& mask : it->second)
        if (MapCloudMask* m = mask.Get()) m->CloudFade();
}

IslandLinkPoint* MapManager::GetIslandLinkPoint(int mapid) const {
    auto it = islandLinkPointDIC.find(mapid);
    return it == islandLinkPointDIC.end() ? nullptr : it->second.Get();
}

Fruiter* MapManager::GetFruiter(int id) const {
    engine::SceneObject* root = fruiterRoot.Get();
    if (!root) return nullptr;
    for (const auto& child : root->Children())
        if (Fruiter* tree = child->GetComponent<Fruiter>(); tree && tree->ID == id) return tree;
    return nullptr;
}

std::vector<Fruiter*> MapManager::GetAllFruiter() const {
    engine::SceneObject* root = fruiterRoot.Get();
    if (!root) return {};
    return root->GetComponentsInChildren<Fruiter>(false);
}

// ---- spawning ---------------------------------------------------------------------------------

bool MapManager::PlaceIsFree(engine::PhysicsWorld* physics, engine::Vec2 p, engine::LayerMask mask) {
    // A scene without physics has nothing to collide with, so the place counts as free.
    return !physics || physics->OverlapCircle(p, kPlaceRadius, mask) == nullptr;
}

void MapManager::FillResourcePoints(const std::vector<engine::CellPos>& cells,
                                    std::vector<engine::Ref<WorldResources>>& placed, bool trees) {
    PoolManager* pools = poolManager.Get();
    if (!pools || cells.empty()) return;
    if ((trees ? pools->treeWorldResourcePools : pools->stoneWorldResourcePools).empty()) {
        // One line per pass, not one per point.
        engine::Log::Error(std::string("场景错误: ") + (trees ? "tree" : "stone") + " points but no " +
                           (trees ? "tree" : "stone") + " pool");
        return;
    }
    const int chance = gameServices->commonData.Common_1;
    engine::Random& random = GetScene().random();
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(GetScene());
    // `placed[i]` belongs to `cells[i]`. The resize keeps the entries of earlier passes, and
    // `GatherSpawnPoints` clears both lists together so the indexes stay matched.
    placed.resize(cells.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        // The roll comes first because it is cheap and spares the skipped points a physics query.
        if (random.Range(0, kChanceRange) >= chance) continue;
        const engine::Vec2 p = CellCenter(cells[i]);
        if (!PointInMapUnlock(p)) continue;
        // The resource this point last received, still standing on it, fills the circle for sure:
        // the query would only say so again.
        if (const WorldResources* standing = placed[i].Get())
            if (standing->Owner().ActiveInHierarchy() && standing->transform().Position2D() == p) continue;
        if (!PlaceIsFree(physics, p, kWorldResourceMask)) continue;
        // The island picks which pools serve the point: its own or the shared ones.
        const int island = GetPointInMapIndex(p);
        placed[i].Reset(trees ? pools->GetWorldResource_Tree(p, island)
                              : pools->GetWorldResource_Stone(p, island));
    }
}

void MapManager::CreateWorldResource() {
    FillResourcePoints(tileTreeResourcePoints, treePointResources, true);
    FillResourcePoints(tileStoneResourcePoints, stonePointResources, false);
}

// Tries each marked point in turn: roll, open island, free place, then the limit of the kind. The
// kind is read from the pool's prototype, so no member is taken from the pool before the limit
// allows it.
void MapManager::CreateNeutralAnimal() {
    PoolManager* pools = poolManager.Get();
    if (!pools) return;
    const int chance = gameServices->commonData.NeutralWeight;
    engine::Random& random = GetScene().random();
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(GetScene());
    for (engine::CellPos cell : tileNeutralAnimalPoints) {
        if (random.Range(0, kChanceRange) >= chance) continue;
        const engine::Vec2 p = CellCenter(cell);
        if (!PointInMapUnlock(p) || !PlaceIsFree(physics, p, neutralAnimalCreateLayerMask)) continue;
        SinglePool* pool = pools->GetNeutralAnimalPool();
        if (!pool) {
            engine::Log::Error("场景错误: wild-animal points but no wild-animal pool");
            // Ends the pass, since the next point would meet the same lack; the later errors
            // concern one kind and skip only this point.
            return;
        }
        engine::SceneObject* prototype = pool->Thing();
        const BaseAnimal* kind = prototype ? prototype->GetComponent<BaseAnimal>() : nullptr;
        if (!kind) {
            engine::Log::Error("场景错误: an animal pool whose prototype is no animal");
            continue;
        }
        const int animalID = kind->animalID;
        auto count = animalCount.find(animalID);
        auto limit = animalMaxCount.find(animalID);
        if (count == animalCount.end() || limit == animalMaxCount.end()) {
            engine::Log::Error("场景错误: animal kind " + std::to_string(animalID) +
                               " has no LivestockConfig row");
            continue;
        }
        // With a limit of 5 and 5 counted, nothing is placed until `SubNeutralAnimalCount` lowers
        // the count.
        if (count->second >= limit->second) continue;
        engine::SceneObject* member = pool->nextThing();
        BaseAnimal* animal = member ? member->GetComponent<BaseAnimal>() : nullptr;
        if (!animal) continue;
        // Placed before it starts, so that its first walk leads away from where it appears.
        member->transform().SetPosition(engine::Vec3(p, 0));
        // A member that comes back from the pool has been started before and is only reset; a new
        // one needs its full start.
        if (animal->isInited)
            animal->OnReset();
        else
            animal->Init();
        ++count->second;
    }
}

// Gives a place under the limit back. The count is not taken below 0, and an unknown kind is
// ignored.
void MapManager::SubNeutralAnimalCount(int animalID) {
    auto it = animalCount.find(animalID);
    if (it != animalCount.end() && it->second > 0) --it->second;
}

// Runs once a second, so the counters hold seconds: with `Common_0` at 30, the 30th tick fills the
// resource points and the count starts over.
void MapManager::SpawnClockTick() {
    const Common* common = gameServices ? &gameServices->commonData : nullptr;
    createWorldResourceTime += 1;
    if (createWorldResourceTime >= (common ? common->Common_0 : 0)) {
        CreateWorldResource();
        createWorldResourceTime = 0;
    }
    createNeutralAnimalTime += 1;
    if (createNeutralAnimalTime >= (common ? common->NeutralInterval : 0)) {
        CreateNeutralAnimal();
        createNeutralAnimalTime = 0;
    }
}

engine::SceneObject* MapManager::PlayerObject() const {
    if (engine::SceneObject* player = playerObject.Get()) return player;
    return WorldPlayer(GetScene());
}

void MapManager::CollectResourcesIn(const engine::Bounds& area, const std::vector<engine::CellPos>& cells,
                                    engine::SceneObject* player) {
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(GetScene());
    if (!physics) return;
    for (engine::CellPos cell : cells) {
        const engine::Vec3 corner = CornerPoint(cell);
        if (!area.Contains(corner)) continue;
        // Searched around the cell's corner point, as the collect-all action always has.
        const std::vector<engine::Collider*> found =
            physics->OverlapCircleAll(corner.xy(), kPlaceRadius, worldResourceCreateLayerMask);
        if (found.empty()) continue;
        // One resource per cell: the last collider found is taken, and nothing is collected if its
        // object is no resource.
        if (WorldResources* resource = found.back()->Owner().GetComponent<WorldResources>())
            resource->OnCollect(kCollectAllPower, player, true);
    }
}

// Sweeps every area without asking whether its island is open; a cell in two overlapping areas is
// searched once for each.
void MapManager::CollectAssignMapAllResource() {
    engine::SceneObject* player = PlayerObject();
    for (const MapResourceUpdateBounds& area : mapResourceUpdateBounds) {
        CollectResourcesIn(area.bounds, tileTreeResourcePoints, player);
        CollectResourcesIn(area.bounds, tileStoneResourcePoints, player);
    }
}
