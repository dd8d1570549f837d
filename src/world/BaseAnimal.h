#pragma once
// The wandering of every animal: stand a while, pick a random direction, walk a short way, turn
// back from obstacles, stand again. Wild animals (NeutralAnimal) and pasture livestock build on it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/AnimStateMachine.h"
#include "production/records/LivestockConfig.h"
#include "tables/ItemConfig.h"

class ItemServices;
class ProductionServices;
class UIManager;
class PoolManager;
class MapManager;

class BaseAnimal : public engine::Component {
  public:
    /// Within this distance of its target a walk ends.
    static constexpr float kArriveDistance = 0.1f;
    /// Length of the obstacle ray ahead of a walking animal.
    static constexpr float kRayLength = 1;

    /// First start: services, the kind's row, one drop roll, the first action.
    virtual void Init();
    /// Start of a later life of the same pooled animal.
    virtual void OnReset() {}
    /// One frame of behaviour: the standing clock, then a walking step.
    virtual void OnUpdate();
    /// Walks (draw of 50 or more out of 100) or stands.
    virtual void GetAction();
    virtual void IdleAction();
    virtual void MoveAction();
    /// Walks away from `fleeTarget`.
    virtual void Flee(engine::SceneObject* fleeTarget);
    /// A hit of `damage` by `injurer`; the base animal takes no hits.
    virtual void OnHit(float damage, engine::SceneObject* injurer) {}

    /// One walking step of the frame's time.
    void OnMoveUpdate();

    engine::Ref<PoolManager> poolManager;
    engine::Ref<MapManager> mapManager;
    /// The window manager for toasts (editor; none: the game's, looked up when a toast shows).
    engine::Ref<UIManager> uIManager;
    ItemServices* itemServices = nullptr;
    ProductionServices* productionServices = nullptr;

    bool actionEnable = true;
    bool isInited = false;

    // Editor values.
    int animalID = 0;
    float moveSpeed = 1;
    float moveLength = 2;
    float waitingTime = 2;
    float maxMoveTime = 5;
    engine::Ref<engine::AnimStateMachine> anim;
    engine::Ref<engine::SceneObject> spriteRoot;
    engine::LayerMask rayLayerMask = 0;
    std::string selfTag;

    engine::Vec2 moveTarget;
    engine::Vec2 moveDirection;
    LivestockConfig livestockConfig;
    ItemConfig dropItemConfig;
    int dropCount = 0;
    bool isMoving = false;
    float actionCD = 0;
    float moveDuration = 0;
    std::vector<engine::RaycastHit2D> rayHits;

  protected:
    /// Seconds of the current frame.
    float FrameTime() const;
    /// Enters `state` of the state machine with "State" = `value`.
    void SetAnimation(const char* state, int value);

  private:
    /// Standing again at the end of a walk.
    void StopWalking();
    bool IsOwnCollider(const engine::RaycastHit2D& hit) const;
};
