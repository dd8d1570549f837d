/*
 * Keeps the map's buildings by ID and passes the events of BuildingServices on to them. OnAwake
 * subscribes to saving, unlocking, level-ups and outgoing goods; InitBuildings initialises the
 * buildings below this object and fills the index. Events that carry an ID go through GetBuilding
 * and so reach a building only once it is indexed. Saving walks the child objects instead and does
 * not depend on the index.
 */
#include "production/BuildingManager.h"

#include <string>

#include "engine/core/ChildComponents.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "framework/GameLookup.h"
#include "production/Building.h"
#include "production/services/BuildingServices.h"
#include "tables/ItemServices.h"
#include "world/PoolManager.h"

void BuildingManager::OnAwake() {
    // Drops the subscriptions of an earlier OnAwake; otherwise each event would be handled twice
    // after a second one.
    serviceStreams_.Dispose();
    BuildingServices* services = &Game().Service<BuildingServices>();
    itemServices_ = &Game().Service<ItemServices>();
    poolManager_.Reset(&Game().Manager<PoolManager>());
    serviceStreams_ += services->SubSaving().Subscribe([this](const bool&) {
        for (Building* building : GetAllBuilding()) building->OnSaveData();
    });
    serviceStreams_ += services->SubUnLocked().Subscribe([this](const int& id) {
        // Only the player's payment unlocks a building while playing: its opening is celebrated.
        if (Building* building = GetBuilding(id)) {
            // The unlocked look and the production come first, then the particles. Buildings
            // already unlocked at start run OnUnLock from their own Init and so open without a
            // celebration.
            building->OnUnLock();
            building->Celebrate();
        }
    });
    serviceStreams_ += services->SubLevelUp().Subscribe([this](const int& id) {
        if (Building* building = GetBuilding(id)) building->OnLevelUp();
    });
    serviceStreams_ +=
        services->SubGoodsOut().Subscribe([this](const BuildingGoodsOut& out) { PourOut(out); });
}

void BuildingManager::PourOut(const BuildingGoodsOut& out) {
    Building* building = GetBuilding(out.buildingID);
    PoolManager* pool = poolManager_.Get();
    ItemServices* items = itemServices_;
    engine::SceneObject* at = building ? building->outProductionPoint.Get() : nullptr;
    // Nothing is dropped unless the building has an exit point and both the pool and the item
    // table are there.
    if (!at || !pool || !items) return;
    const engine::Vec2 from = at->transform().Position2D();
    // Each stock entry is divided into drops on its own, so different items never share a drop.
    // All of them start from the same exit point.
    for (const BuildingGoodsData& entry : out.goods)
        pool->DivideCountToDropItems(BuildingServices::kOutGoodsDropLimit, entry.Count,
                                     items->GetItemConfig(entry.ItemID), from, nullptr, false);
}

void BuildingManager::InitBuildings() {
    // Emptied first, so that a repeated call rebuilds the index instead of reporting every
    // building as a duplicate.
    buildingDIC.clear();
    // A building's Init can reach other buildings through the services, so the walk goes over a
    // copy of the child list rather than the live one.
    engine::ForEachChildComponent<Building>(Owner(), [this](Building& building) {
        // Runs before the duplicate check. If two buildings carry ID 3, both are initialised, but
        // only the first is indexed and receives the events for ID 3.
        building.Init();
        if (buildingDIC.count(building.buildingID)) {
            engine::Log::Error("地图中有重复的建筑ID: " + std::to_string(building.buildingID));
            return;
        }
        buildingDIC.emplace(building.buildingID, engine::Ref<Building>(&building));
    });
}

Building* BuildingManager::GetBuilding(int buildingID) const {
    auto it = buildingDIC.find(buildingID);
    // An unknown ID and a building object that is gone both end as null, with an error logged.
    // Callers must check the result.
    Building* building = it == buildingDIC.end() ? nullptr : it->second.Get();
    if (!building) engine::Log::Error("没有获取到相应的建筑: " + std::to_string(buildingID));
    return building;
}

std::vector<Building*> BuildingManager::GetAllBuilding() const {
    std::vector<Building*> all;
    // Branches whose top object is inactive are skipped, so their buildings get no OnSaveData
    // call. Buildings nested deeper in an active branch are included.
    for (const auto& child : Owner().Children())
        if (child->ActiveSelf())
            for (Building* b : child->GetComponentsInChildren<Building>()) all.push_back(b);
    return all;
}
