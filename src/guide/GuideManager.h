#pragma once
// The tutorial pointer: while the tutorial runs, an object in the world shows the player where
// the current step is done. Ten times a second the pointer moves to the step's target:
//   step 0  farm plot 0
//   step 1  the shop, while the backpack holds something
//   step 2  island 1's link point, while the player has gold
//   step 3  the nearest tree or stone within 100 units of the player
// A step without a target parks the pointer at (500, 500), far outside the map. The first tick
// after the tutorial ends hides the pointer for good. Every change of target is logged
// ("guide pointer: step 0 -> ProductionArea_0"), so a play can be followed from its log.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/rx/Subscription.h"
#include "framework/ManagerBase.h"
#include "framework/ServiceBase.h"

namespace engine {
class SceneObject;
}
class MapManager;
class PlayerManager;
class PoolManager;
class ProductionManager;
class UserDataServices;

class GuideManager : public ManagerBase {
  public:
    TW_CLASS_NAME(GuideManager)

    /// Seconds between two moves of the pointer.
    static constexpr double kGuideInterval = 0.1;
    /// Trees and stones at this distance from the player or farther are not pointed at.
    static constexpr float kResourceRange = 100.f;

    /// `hidePosition` := (500, 500).
    void Init() override;
    /// Looks up the save service and the managers it reads the targets from.
    void OnAwake() override;
    void OnStart() override { InitGuide(); }

    /// Hides the pointer when the tutorial is over; otherwise (re)starts the 0.1 s interval.
    void InitGuide();
    /// One move: chooses the target of the current step, places the pointer on it (or parks it),
    /// and hides the pointer and stops when the tutorial is over.
    void MovePointer();
    /// The target of tutorial step `step` now, or none.
    engine::SceneObject* TargetOf(int step);
    /// The nearest active pooled tree, then stone, strictly closer than 100 units to the player;
    /// on equal distances the one met first (trees before stones). None when nothing is that close.
    engine::SceneObject* CheckAllResource();

    /// The pointer object in the world (editor; the scene set-up builds one when the level has none).
    engine::Ref<engine::SceneObject> guideTransform;
    UserDataServices* userDataServices = nullptr;
    engine::Ref<MapManager> mapManager;
    engine::Ref<PoolManager> poolManager;
    engine::Ref<PlayerManager> playerManager;
    engine::Ref<ProductionManager> productionManager;
    engine::Ref<engine::SceneObject> guideTarget;
    engine::Vec2 hidePosition;
    engine::rx::Subscription guideDB;

  protected:
    void Destroyed() override { guideDB.Dispose(); }

  private:
    void Hide();
    void ReportTarget(int step);

    /// What the last log line named, so that only changes are logged.
    std::string reported_;
};
