#pragma once
// The object pools of the world: drops, drones, chests, falling fruit, trees, stones and wild
// animals. Every short-lived world object is taken from its pool and goes back by becoming
// inactive.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/rx/Subscription.h"
#include "framework/ManagerBase.h"
#include "tables/ItemConfig.h"
#include "world/SinglePool.h"
#include "world/records/ChestData.h"

class IslandResourcePools;
class WorldResources;
class ChestItem;
class Fruit;

class PoolManager : public ManagerBase {
  public:
    TW_CLASS_NAME(PoolManager)

    /// Child pools of the scene layout that stand in for unset references, by name.
    static constexpr const char* kDropItemPoolName = "Pool_DropItem";
    static constexpr const char* kDronePoolName = "Pool_Drone";
    static constexpr const char* kChestPoolName = "Pool_Chest";
    static constexpr const char* kFruitPoolName = "Pool_Fruit";
    static constexpr const char* kTreePoolPrefix = "Pool_Tree_";
    static constexpr const char* kStonePoolPrefix = "Pool_Stone_";
    static constexpr const char* kAnimalPoolPrefix = "Pool_Animal_";

    /// Fills the references the scene left unset from the child pools of the scene layout.
    /// Also answers ChestServices: every chest it publishes is placed at once.
    void Init() override;

    /// A tree of a randomly chosen tree pool, started and placed at `position` (z = 0); nullptr
    /// when there is no tree pool or it cannot make one. On island `mapID` the pools are the
    /// island's own (an IslandResourcePools child) when it has any, else the shared ones.
    WorldResources* GetWorldResource_Tree(engine::Vec2 position, int mapID = -1);
    /// The same over the stone pools.
    WorldResources* GetWorldResource_Stone(engine::Vec2 position, int mapID = -1);
    /// One of the wild-animal pools, chosen at random; nullptr when there is none.
    SinglePool* GetNeutralAnimalPool();

    /// `createCount` drops of `config`, one unit each, from `position`; each is handed to
    /// `pickupTarget` when one is given. `source`, the object they come from (a tree, a stone),
    /// is not in the way of where they land.
    void OutDropItems(int createCount, const ItemConfig& config, engine::Vec2 position,
                      engine::SceneObject* pickupTarget, bool fixedTarget,
                      const engine::SceneObject* source = nullptr);
    /// Spreads `dataCount` units over at most `createCount` drops: fewer units than drops make one
    /// drop per unit; otherwise `createCount` drops of dataCount / createCount, the first also
    /// carrying the remainder.
    void DivideCountToDropItems(int createCount, int dataCount, const ItemConfig& config,
                                engine::Vec2 position, engine::SceneObject* pickupTarget, bool fixedTarget);
    /// A chest of kind `data`, started at `position`; nullptr without a chest pool.
    ChestItem* OutChest(const ChestData& data, engine::Vec2 position);
    /// A falling fruit placed at `pos`, falling to the height of `targetpos` with `sprite`.
    Fruit* GetFruit(engine::Vec3 pos, engine::Vec3 targetpos, const engine::Sprite& sprite);

    engine::Ref<SinglePool> dropItemPool;
    engine::Ref<SinglePool> dronePool;
    engine::Ref<SinglePool> chestPool;
    engine::Ref<SinglePool> fruitPool;
    std::vector<engine::Ref<SinglePool>> treeWorldResourcePools;
    std::vector<engine::Ref<SinglePool>> stoneWorldResourcePools;
    std::vector<engine::Ref<SinglePool>> neutralAnimalPools;

  private:
    /// The tree (or stone) pools island `mapID` grows from.
    std::vector<engine::Ref<SinglePool>>& PoolsOf(bool trees, int mapID);
    std::vector<engine::Ref<IslandResourcePools>> islandPools_;
    WorldResources* TakeResource(std::vector<engine::Ref<SinglePool>>& pools, engine::Vec2 position,
                                 const char* kind);
    /// One drop of `carryCount` units, started at `position`.
    void OutDropItem(const ItemConfig& config, engine::Vec2 position, int carryCount,
                     engine::SceneObject* pickupTarget, bool fixedTarget,
                     const engine::SceneObject* source = nullptr);

    engine::rx::Subscription chestOut_;

  protected:
    void Destroyed() override { chestOut_.Dispose(); }
    /// Logs every pool's size when the game quits: a long run shows whether they stay bounded.
    void Quitting() override;
};
