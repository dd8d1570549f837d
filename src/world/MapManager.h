#pragma once
// The map's scene side: island areas, link points, cloud cover, the blocking tiles between
// islands and the roots of hint signs, fishing spots and fruit trees, started once after every
// service; and the spawning of trees, stones and wild animals on open islands, on a one-second
// clock, with a live-count limit per wild animal kind.
#include <map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/TileMap.h"
#include "engine/rx/Subscription.h"
#include "framework/ManagerBase.h"

class ProductionServices;
class GameServices;
class MapServices;
class UserDataServices;
class PoolManager;
class IslandLinkPoint;
class MapCloudMask;
class Fruiter;
class WorldResources;
namespace engine {
class PhysicsWorld;
}

/// One island area: a box of the map that belongs to island `mapID`.
struct MapResourceUpdateBounds {
    int mapID = 0;
    engine::Bounds bounds;
};

class MapManager : public ManagerBase {
  public:
    TW_CLASS_NAME(MapManager)

    /// Radius of the free circle a new tree, stone or animal needs, and of the collect-all search.
    static constexpr float kPlaceRadius = 0.5f;
    /// Trees and stones live on layer 10; their placement test searches that layer alone.
    static constexpr engine::LayerMask kWorldResourceMask = engine::LayerBit(10);
    /// Power of the collect-all strike.
    static constexpr int kCollectAllPower = 99;

    /// Fetches its services; nothing to load.
    void Init() override;
    /// The map's start-up: limits, blocking cells, link points, clouds, points, placed objects,
    /// the first passes and the spawn clock.
    void OnAwake() override;

    /// Whether the first island area holding `point` belongs to an open island (false in none).
    bool PointInMapUnlock(engine::Vec2 point) const;
    /// The island of the first area holding `point`, or -1.
    int GetPointInMapIndex(engine::Vec2 point) const;
    /// Clears the way onto island `id` (its link point's blocking cells, the point itself) and
    /// runs a tree and stone pass at once.
    void UnlockIsland(int id);
    /// Starts the fade of every cloud mask of island `mapID`.
    void UnlockCloudMask(int mapID);
    /// The link point of island `mapid`, or nullptr.
    IslandLinkPoint* GetIslandLinkPoint(int mapid) const;
    /// The first fruit tree under `fruiterRoot` (active or not) whose ID is `id`, or nullptr.
    Fruiter* GetFruiter(int id) const;
    /// Every fruit tree below `fruiterRoot` whose object is active.
    std::vector<Fruiter*> GetAllFruiter() const;

    /// One tree and stone pass over every point.
    void CreateWorldResource();
    /// One wild-animal pass over every animal point.
    void CreateNeutralAnimal();
    /// One wild animal of kind `animalID` has gone.
    void SubNeutralAnimalCount(int animalID);
    /// Strikes every tree and stone of every island area with power 99 toward the player.
    void CollectAssignMapAllResource();
    /// One tick of the spawn clock (the clock calls it every second).
    void SpawnClockTick();

    /// The world point a cell stands for: its centre.
    static engine::Vec2 CellCenter(engine::CellPos cell) { return {cell.x + 0.5f, cell.y + 0.5f}; }

    // Editor references and values.
    engine::Ref<engine::TileMap> tile_Collider;
    engine::Ref<engine::SceneObject> islandLinkPointRoot;
    engine::Ref<engine::SceneObject> cloudMaskRoot;
    engine::Ref<engine::SceneObject> shopTransform;
    engine::Ref<engine::SceneObject> tipsRoot;
    engine::Ref<engine::SceneObject> fishingPointRoot;
    engine::Ref<engine::SceneObject> fruiterRoot;
    std::vector<MapResourceUpdateBounds> mapResourceUpdateBounds;
    engine::Ref<engine::TileMap> tile_TreeResourcePoint;
    engine::Ref<engine::TileMap> tile_StoneResourcePoint;
    engine::Ref<engine::TileMap> tile_NeutralAnimalPoint;
    engine::Ref<engine::SceneObject> ground_Resource;
    engine::LayerMask worldResourceCreateLayerMask = kWorldResourceMask;
    engine::LayerMask neutralAnimalCreateLayerMask =
        engine::LayerBit(4) | engine::LayerBit(8) | engine::LayerBit(10) | engine::LayerBit(15);
    /// The player's object, toward which collect-all sends its drops; none: the world's player
    /// (WorldPlayer).
    engine::Ref<engine::SceneObject> playerObject;

    // Built at start.
    std::vector<engine::CellPos> tileColliderPoints;
    std::map<int, engine::Ref<IslandLinkPoint>> islandLinkPointDIC;
    std::map<int, std::vector<engine::Ref<MapCloudMask>>> cloudMaskDIC;
    std::vector<engine::CellPos> tileTreeResourcePoints;
    std::vector<engine::CellPos> tileStoneResourcePoints;
    std::vector<engine::CellPos> tileNeutralAnimalPoints;
    std::map<int, int> animalMaxCount;
    std::map<int, int> animalCount;
    int createWorldResourceTime = 0;
    int createNeutralAnimalTime = 0;
    engine::rx::Subscription spawnClock;
    /// Answers MapServices: islands opened and the saving notice.
    engine::rx::SubscriptionGroup mapServiceStreams;
    /// The tree or stone each point received last, by point index.
    std::vector<engine::Ref<WorldResources>> treePointResources;
    std::vector<engine::Ref<WorldResources>> stonePointResources;

    ProductionServices* productionServices = nullptr;
    GameServices* gameServices = nullptr;
    MapServices* mapServices = nullptr;
    UserDataServices* userDataServices = nullptr;
    engine::Ref<PoolManager> poolManager;

  protected:
    void Destroyed() override;

  private:
    void PrepareSpawning();
    void GatherBlockingCells();
    void SetUpLinkPoints();
    void SetUpCloudMasks();
    void GatherSpawnPoints();
    void InitPlacedObjects();
    /// Drops the stored open islands and island deliveries of islands the level does not have.
    void CheckSavedIslands();
    /// Drops saved fruit trees and read signs the level does not have.
    void CheckSavedTreesAndSigns();
    /// Removes from `tile_Collider` the tile of every blocking cell inside `point`'s collider box.
    void ClearLinkPointCells(IslandLinkPoint& point, bool removeTiles,
                             std::vector<engine::CellPos>* gathered);
    /// True when a circle of radius 0.5 around `p` meets no collider of `mask`.
    static bool PlaceIsFree(engine::PhysicsWorld* physics, engine::Vec2 p, engine::LayerMask mask);
    /// One pass over `cells`; `placed` keeps what each point received last.
    void FillResourcePoints(const std::vector<engine::CellPos>& cells,
                            std::vector<engine::Ref<WorldResources>>& placed, bool trees);
    void CollectResourcesIn(const engine::Bounds& area, const std::vector<engine::CellPos>& cells,
                            engine::SceneObject* player);
    engine::SceneObject* PlayerObject() const;
};
