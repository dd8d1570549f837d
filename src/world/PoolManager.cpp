/*
 * Hands out the world's pooled objects and fills in what the scene left unset. Init resolves the
 * pool references from the owner's child objects, so it has to run before a request can count on
 * them. Requests for drops, chests, fruit, trees and stones then go through TakeFrom, which turns
 * a pool member into the wanted component, and the member is started with its Init. Trees and
 * stones first pass PoolsOf, which picks the island's or the shared list, and a random draw from
 * that list. Chests also arrive unasked, through the subscription made in Init.
 */
#include "world/PoolManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "framework/GameLookup.h"
#include "world/ChestItem.h"
#include "world/DropItem.h"
#include "world/Fruit.h"
#include "world/IslandResourcePools.h"
#include "world/SinglePool.h"
#include "world/WorldResources.h"
#include "world/services/ChestServices.h"

namespace {

// Null both when no child has this name and when the child carries no SinglePool.
SinglePool* ChildPool(const engine::SceneObject& root, const char* name) {
    engine::SceneObject* child = root.Find(name);
    return child ? child->GetComponent<SinglePool>() : nullptr;
}

void FillFromChildren(const engine::SceneObject& root, const std::string& prefix,
                      std::vector<engine::Ref<SinglePool>>& pools) {
    // One entry set in the scene is enough to keep the children out: the two sources are never
    // merged.
    if (!pools.empty()) return;
    for (const auto& child : root.Children())
        if (child->Name().rfind(prefix, 0) == 0)
            if (SinglePool* pool = child->GetComponent<SinglePool>()) pools.emplace_back(pool);
}

void FillFromChild(const engine::SceneObject& root, const char* name, engine::Ref<SinglePool>& pool) {
    // A child that isn't found leaves the reference empty without a word here; the error appears
    // when TakeFrom is asked for a member.
    if (!pool) pool.Reset(ChildPool(root, name));
}

/// The next member of `pool` and its T. None when the pool is missing or has nothing to give
/// (with the error logged for a missing pool), or when the member has no T: then it is logged
/// and the member goes back to the pool. `kind` names the pool, `member` its members in the log.
template <typename T>
T* TakeFrom(SinglePool* pool, const char* kind, const char* member, const char* typeName) {
    if (!pool) {
        engine::Log::Error(std::string("对象池为空: no ") + kind + " pool");
        return nullptr;
    }
    engine::SceneObject* object = pool->nextThing();
    // Silent, unlike the missing pool above: a pool with nothing to give just yields no object.
    if (!object) return nullptr;
    T* taken = object->GetComponent<T>();
    if (!taken) {
        engine::Log::Error("对象池 " + pool->Owner().Name() + ": its " + member + " has no " + typeName);
        // Becoming inactive is how a member returns to its pool; left active, it would stay out
        // with nobody holding it.
        object->SetActive(false);
    }
    return taken;
}

}  // namespace

void PoolManager::Init() {
    const engine::SceneObject& root = Owner();
    FillFromChild(root, kDropItemPoolName, dropItemPool);
    FillFromChild(root, kDronePoolName, dronePool);
    FillFromChild(root, kChestPoolName, chestPool);
    FillFromChild(root, kFruitPoolName, fruitPool);
    FillFromChildren(root, kTreePoolPrefix, treeWorldResourcePools);
    FillFromChildren(root, kStonePoolPrefix, stoneWorldResourcePools);
    FillFromChildren(root, kAnimalPoolPrefix, neutralAnimalPools);
    // Emptied first because the loop below appends: a second Init would otherwise list each island
    // twice.
    islandPools_.clear();
    for (const auto& child : root.Children())
        if (IslandResourcePools* own = child->GetComponent<IslandResourcePools>())
            islandPools_.emplace_back(own);
    chestOut_.Dispose();
    // The handler holds `this`, so the subscription must end before the manager does; Destroyed
    // disposes it.
    chestOut_ = Game().Service<ChestServices>().SubChestOut().Subscribe(
        [this](const ChestOut& out) { OutChest(out.data, out.position); });
}

WorldResources* PoolManager::TakeResource(std::vector<engine::Ref<SinglePool>>& pools, engine::Vec2 position,
                                          const char* kind) {
    if (pools.empty()) {
        engine::Log::Error(std::string("对象池为空: no ") + kind + " pool");
        return nullptr;
    }
    const int index = GetScene().random().Range(0, static_cast<int>(pools.size()));
    SinglePool* pool = pools[static_cast<size_t>(index)].Get();
    // An unset entry in the list costs this call its object; no other pool is tried.
    if (!pool) return nullptr;
    WorldResources* resource = TakeFrom<WorldResources>(pool, kind, kind, "WorldResources");
    if (!resource) return nullptr;
    // Placed before Init, so that Init already finds the object at its final spot.
    resource->Owner().transform().SetPosition(engine::Vec3(position, 0));
    resource->Init();
    return resource;
}

// Returns the member list itself, not a copy. The fallback is decided per kind: an island with
// tree pools but no stone pools grows its own trees and the shared stones. A negative `mapID` goes
// straight to the shared list.
std::vector<engine::Ref<SinglePool>>& PoolManager::PoolsOf(bool trees, int mapID) {
    if (mapID >= 0)
        for (const engine::Ref<IslandResourcePools>& ref : islandPools_)
            if (IslandResourcePools* own = ref.Get(); own && own->mapID == mapID) {
                std::vector<engine::Ref<SinglePool>>& list = trees ? own->treePools : own->stonePools;
                if (!list.empty()) return list;
            }
    return trees ? treeWorldResourcePools : stoneWorldResourcePools;
}

WorldResources* PoolManager::GetWorldResource_Tree(engine::Vec2 position, int mapID) {
    return TakeResource(PoolsOf(true, mapID), position, "tree");
}

WorldResources* PoolManager::GetWorldResource_Stone(engine::Vec2 position, int mapID) {
    return TakeResource(PoolsOf(false, mapID), position, "stone");
}

// Gives the pool, not an animal: taking a member and starting it is left to the caller.
SinglePool* PoolManager::GetNeutralAnimalPool() {
    if (neutralAnimalPools.empty()) return nullptr;
    const int index = GetScene().random().Range(0, static_cast<int>(neutralAnimalPools.size()));
    return neutralAnimalPools[static_cast<size_t>(index)].Get();
}

void PoolManager::OutDropItem(const ItemConfig& config, engine::Vec2 position, int carryCount,
                              engine::SceneObject* pickupTarget, bool fixedTarget,
                              const engine::SceneObject* source) {
    DropItem* drop = TakeFrom<DropItem>(dropItemPool.Get(), "drop", "member", "DropItem");
    if (!drop) return;
    // Init comes before PickUp, so the drop has its item, count and position when it is sent to
    // the target.
    drop->Init(config, position, carryCount, source);
    if (pickupTarget) drop->PickUp(pickupTarget, fixedTarget);
}

void PoolManager::OutDropItems(int createCount, const ItemConfig& config, engine::Vec2 position,
                               engine::SceneObject* pickupTarget, bool fixedTarget,
                               const engine::SceneObject* source) {
    for (int i = 0; i < createCount; ++i) OutDropItem(config, position, 1, pickupTarget, fixedTarget, source);
}

void PoolManager::DivideCountToDropItems(int createCount, int dataCount, const ItemConfig& config,
                                         engine::Vec2 position, engine::SceneObject* pickupTarget,
                                         bool fixedTarget) {
    // With 2 units for 3 drops, two drops of one unit come out and no empty third one.
    if (dataCount < createCount) {
        for (int i = 0; i < dataCount; ++i) OutDropItem(config, position, 1, pickupTarget, fixedTarget);
        return;
    }
    // Guards the division below: 5 units over 0 drops get past the first test and end here, with
    // nothing dropped.
    if (createCount <= 0) return;
    const int each = dataCount / createCount;
    const int rest = dataCount % createCount;
    // 11 units over 3 drops give each = 3 and rest = 2, so the drops carry 5, 3 and 3.
    for (int i = 0; i < createCount; ++i)
        OutDropItem(config, position, i == 0 ? each + rest : each, pickupTarget, fixedTarget);
}

ChestItem* PoolManager::OutChest(const ChestData& data, engine::Vec2 position) {
    ChestItem* chest = TakeFrom<ChestItem>(chestPool.Get(), "chest", "member", "ChestItem");
    if (!chest) return nullptr;
    chest->Init(data, position);
    return chest;
}

Fruit* PoolManager::GetFruit(engine::Vec3 pos, engine::Vec3 targetpos, const engine::Sprite& sprite) {
    Fruit* fruit = TakeFrom<Fruit>(fruitPool.Get(), "fruit", "member", "Fruit");
    if (!fruit) return nullptr;
    // Fruit's Init receives only the target, so the starting point has to be on the transform
    // beforehand.
    fruit->Owner().transform().SetPosition(pos);
    fruit->Init(sprite, targetpos);
    return fruit;
}

void PoolManager::Quitting() {
    // Searches the scene rather than this manager's own references, so pools that none of them
    // names are logged too.
    for (SinglePool* pool : GetScene().FindComponents<SinglePool>(true))
        engine::Log::Info("pool " + pool->Owner().Name() + ": " + std::to_string(pool->MadeCount()) +
                          " made");
}
