#pragma once
// A pooled drone on one job for its building: it flies to a plot or a livestock, hovers for its
// collect duration, plants or harvests (or collects), flies home with what the target's drops
// brought it and puts the goods into the building's stock. Its object's name contains "Drone",
// by which drops recognise it as their picker.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "production/records/BuildingData.h"
#include "production/records/DroneType.h"
#include "world/DropGoodsReceiver.h"

namespace engine {
class AnimStateMachine;
class SceneObject;
}  // namespace engine
class Building;
class BuildingServices;
class PoolManager;

class AI_Drone : public engine::Component, public DropGoodsReceiver {
  public:
    static constexpr const char* kIdleState = "UAV_idle";        ///< "State" 0: flying
    static constexpr const char* kGetUpState = "UAV_getup";      ///< "State" 1: harvesting, collecting
    static constexpr const char* kGetDownState = "UAV_getdown";  ///< "State" 2: planting
    static constexpr const char* kStateParameter = "State";
    /// Optional look of "UAV_idle" while goods are carried, when the state machine has it.
    static constexpr const char* kCarryState = "UAV_carry";

    /// Resets the drone for a new job: no goods, not hovering, active, not done.
    void Init();
    /// Acts on the target once the hover time has run out, then heads home.
    void ExecuteCollect();
    /// Chooses the acting animation on arrival.
    void GetActionAnim();
    /// Ends the job without acting (the player took it over): the drone flies home.
    void CollectDone();
    /// Adds carried goods (a drop reached the drone). Goods that arrive once the job has been
    /// delivered go straight into the building's stock, so nothing is lost.
    void AddGoods(int itemID, int count) override;
    /// Back at the building: delivers the goods, leaves the building's list and returns to the pool.
    void OrderDone();
    /// Ends the job: the object becomes inactive, which returns it to the drone pool. While drops
    /// thrown for this job are still on their way, the drone waits at home for them first (at
    /// most `kMaxWaitForDrops` seconds), so that a new job cannot take their goods.
    void Disable();
    /// Whether a drop is flying (or about to fly) to this drone.
    bool DropsOnTheWay() const;

    static constexpr float kMaxWaitForDrops = 5;

    DroneType droneType = DroneType::Farm;
    engine::Ref<Building> orderCenter;
    engine::Ref<engine::SceneObject> orderTarget;
    /// The building the job is for, kept apart from `orderCenter` so that goods still reach its
    /// stock when the building object is gone.
    int orderBuildingID = -1;

    // Editor values.
    engine::Ref<engine::SceneObject> droneBody;
    engine::Ref<engine::AnimStateMachine> anim;
    float triggerRadius = 0.2f;

    float moveSpeed = 0;
    float collectDuration = 0;
    bool active = false;
    bool collectDone = false;
    bool isExecuteOrdering = false;
    float collectTime = 0;
    std::string animName = kIdleState;
    int animState = 0;
    std::vector<BuildingGoodsData> goodsDatas;

    /// Job over, drops still coming: the object stays out of the pool a little longer.
    bool waitingForDrops = false;
    float waitedForDrops = 0;

    BuildingServices* buildingServices = nullptr;
    engine::Ref<PoolManager> poolManager;

  protected:
    void Tick(float dt) override;

  private:
    void PlayAnim(const std::string& state, int value);
    /// Adds to the stock of the job's building and refreshes its display when it is there.
    void DeliverToBuilding(int itemID, int count);
};
