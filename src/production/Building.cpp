/*
 * Ties a building in the scene to its record in BuildingServices and keeps count of the drones it
 * has out. Init reads the record and runs OnUnLock for a building that is already unlocked; later
 * unlocks and level changes arrive through OnUnLock and OnLevelUp. CreateDrone takes a drone from
 * the pool, gives it its order and lists it. The drone itself later calls DroneOrderDone to leave
 * the list and UpdateGoodsInfo to refresh the stock display.
 */
#include "production/Building.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/GameLookup.h"
#include "production/AI_Drone.h"
#include "production/BuildingGoodsRoot.h"
#include "production/services/BuildingServices.h"
#include "save/UserDataServices.h"
#include "world/PoolManager.h"

void Building::Init() {
    userDataServices = &Game().Service<UserDataServices>();
    buildingServices = &Game().Service<BuildingServices>();
    poolManager.Reset(&Game().Manager<PoolManager>());

    buildingConfig = buildingServices ? buildingServices->GetBuildingConfig(buildingID) : BuildingConfig{};
    buildingData = buildingServices ? buildingServices->GetBuildingData(buildingID) : nullptr;
    maxDroneCount = buildingData ? CountLevelRow().DroneCount : 0;
    // The limit and the empty list must be ready before InitBuildingInfo. It can run a subclass's
    // OnUnLock, which may send drones at once, and clearing the list afterwards would lose count
    // of them.
    drones.clear();

    InitBuildingInfo();
    InitGoodsRoot();
}

void Building::InitBuildingInfo() {
    const bool unlocked = buildingServices && buildingServices->BuildingIsUnLock(buildingID);
    if (unlocked) {
        // A virtual call: for an unlocked building a subclass's production starts from here, in
        // the middle of Init.
        OnUnLock();
    } else if (engine::SpriteRenderer* r = buildingRenderer.Get()) {
        r->sprite = lockSprite;
    }
    if (engine::SceneObject* lock = lockRoot.Get()) lock->SetActive(!unlocked);
}

void Building::InitGoodsRoot() {
    // The data is null for a locked building, which the display treats as an empty stock.
    if (BuildingGoodsRoot* goods = buildingGoodsRoot.Get()) goods->Init(buildingData);
}

void Building::OnUnLock() {
    if (engine::SpriteRenderer* r = buildingRenderer.Get()) r->sprite = unlockSprite;
    if (engine::SceneObject* lock = lockRoot.Get()) lock->SetActive(false);
    // Unlocked while the game runs, the building had no record at Init and so no drone limit;
    // without this it would send no drone until the next start.
    if (Record()) maxDroneCount = CountLevelRow().DroneCount;
}

void Building::Celebrate() {
    if (engine::SceneObject* effect = celebration.Get()) engine::PlayParticles(*effect);
}

void Building::OnLevelUp() {
    // The record is fetched again first, so the pointer also becomes valid for a building that had
    // no record at Init.
    buildingData = buildingServices ? buildingServices->GetBuildingData(buildingID) : nullptr;
    maxDroneCount = CountLevelRow().DroneCount;
    const float speed = SpeedLevelRow().DroneMoveSpeed;
    // Drones in flight change speed at once, but keep the hover time they were sent with. A
    // lowered limit would recall none; it only blocks new ones.
    for (auto& d : drones)
        if (AI_Drone* drone = d.Get()) drone->moveSpeed = speed;
}

void Building::UpdateGoodsInfo() {
    buildingData = buildingServices ? buildingServices->GetBuildingData(buildingID) : nullptr;
    if (BuildingGoodsRoot* goods = buildingGoodsRoot.Get()) goods->UpdateItems(buildingData);
}

const BuildingData* Building::Record() const {
    return buildingServices ? buildingServices->GetBuildingData(buildingID) : nullptr;
}

::DroneLevelConfig Building::CountLevelRow() const {
    if (!buildingServices) return {};
    const BuildingData* record = Record();
    // Count and speed are levelled separately but read the same table. With count level 2 and
    // speed level 0, the limit and hover time come from row 2 and the flying speed from row 0.
    return buildingServices->GetDroneLevelConfig(buildingID, record ? record->DroneCountLevel : 0);
}

::DroneLevelConfig Building::SpeedLevelRow() const {
    if (!buildingServices) return {};
    const BuildingData* record = Record();
    return buildingServices->GetDroneLevelConfig(buildingID, record ? record->DroneSpeedLevel : 0);
}

bool Building::SentDroneIsMax() const {
    // A limit of 0, as for a building without a record at Init, counts as reached, so no drone
    // leaves.
    return static_cast<int>(drones.size()) >= maxDroneCount;
}

void Building::SentDrone(AI_Drone* drone) {
    if (!drone || SentDroneIsMax()) return;
    drones.emplace_back(drone);
}

AI_Drone* Building::CreateDrone(engine::SceneObject* orderTarget, DroneType type, engine::Vec2 position) {
    // Checked before the pool is asked, so that a refused job does not take an object out of it.
    if (SentDroneIsMax()) return nullptr;
    DroneLevelConfig = CountLevelRow();

    PoolManager* pool = poolManager.Get();
    SinglePool* dronePool = pool ? pool->dronePool.Get() : nullptr;
    engine::SceneObject* object = dronePool ? dronePool->nextThing() : nullptr;
    if (!object) return nullptr;
    AI_Drone* drone = object->GetComponent<AI_Drone>();
    if (!drone) {
        engine::Log::Error("无人机对象池的成员没有 AI_Drone: " + object->Name());
        // Switching the object off hands it back to the pool; otherwise it would stay out with no
        // job to end it.
        object->SetActive(false);
        return nullptr;
    }
    object->transform().SetPosition(engine::Vec3(position, 0));
    drone->droneType = type;
    drone->orderCenter.Reset(this);
    drone->orderBuildingID = buildingID;
    drone->orderTarget.Reset(orderTarget);
    drone->moveSpeed = SpeedLevelRow().DroneMoveSpeed;
    drone->collectDuration = DroneLevelConfig.CollectDuration;
    // Init comes after the order fields, which it leaves untouched, and before the drone is
    // listed.
    drone->Init();
    SentDrone(drone);
    return drone;
}

void Building::DroneOrderDone(AI_Drone* drone) {
    if (drones.empty()) return;
    // A drone that is not in the list, for example after Init has emptied it, is ignored.
    auto it = std::find_if(drones.begin(), drones.end(),
                           [drone](const engine::Ref<AI_Drone>& d) { return d == drone; });
    if (it != drones.end()) drones.erase(it);
}
