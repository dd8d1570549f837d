#pragma once
// A production building in the scene: its locked and unlocked look, its stock display and the
// drones it has out. Farms and pastures derive from it and start their own work on unlock.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "production/records/BuildingConfig.h"
#include "production/records/BuildingData.h"
#include "production/records/DroneLevelConfig.h"
#include "production/records/DroneType.h"

namespace engine {
class SceneObject;
class SpriteRenderer;
}  // namespace engine
class AI_Drone;
class BuildingGoodsRoot;
class BuildingServices;
class PoolManager;
class UserDataServices;

class Building : public engine::Component {
  public:
    /// Fetches its services, table row and record, sets the drone limit, shows the locked or
    /// unlocked look (running OnUnLock when unlocked) and fills the stock display.
    virtual void Init();
    /// The unlocked look: `unlockSprite` on the renderer, `lockRoot` hidden. Subclasses call this
    /// first and then start their production.
    virtual void OnUnLock();
    /// Throws the opening's particles (the player has just unlocked it).
    void Celebrate();
    /// Applies the record's drone levels to the limit and to the speed of every drone out.
    virtual void OnLevelUp();
    /// Called just before the buildings' record is written.
    virtual void OnSaveData() {}

    void InitBuildingInfo();
    void InitGoodsRoot();
    /// Re-reads the record and refreshes the stock display with it.
    void UpdateGoodsInfo();

    /// Whether as many drones are out as the limit allows.
    bool SentDroneIsMax() const;
    /// Counts `drone` as out, unless the limit is reached.
    void SentDrone(AI_Drone* drone);
    /// Sends a drone from the pool to `orderTarget`, starting at `position`; none at the limit
    /// (or without a drone pool).
    AI_Drone* CreateDrone(engine::SceneObject* orderTarget, DroneType type, engine::Vec2 position);
    /// The drone is back: it no longer counts as out.
    void DroneOrderDone(AI_Drone* drone);

    /// The building's record from the service (none while locked), whatever `buildingData` holds.
    const BuildingData* Record() const;

    // Editor values.
    int buildingID = 0;
    engine::Ref<BuildingGoodsRoot> buildingGoodsRoot;
    engine::Ref<engine::SpriteRenderer> buildingRenderer;
    engine::Sprite lockSprite;
    engine::Sprite unlockSprite;
    engine::Ref<engine::SceneObject> lockRoot;
    engine::Ref<engine::SceneObject> outProductionPoint;
    engine::Ref<engine::SceneObject> celebration;  ///< particle effects over the roof

    int maxDroneCount = 0;
    std::vector<engine::Ref<AI_Drone>> drones;  ///< out now, in order of sending
    ::DroneLevelConfig DroneLevelConfig;        ///< the count-level row last fetched by CreateDrone

    BuildingConfig buildingConfig;
    BuildingData* buildingData =
        nullptr;  ///< none while locked (and after a run-time unlock until refreshed)

    UserDataServices* userDataServices = nullptr;
    BuildingServices* buildingServices = nullptr;
    engine::Ref<PoolManager> poolManager;

  protected:
    /// The row of the record's count level (level 0 without a record).
    ::DroneLevelConfig CountLevelRow() const;
    /// The row of the record's speed level (level 0 without a record).
    ::DroneLevelConfig SpeedLevelRow() const;
};
