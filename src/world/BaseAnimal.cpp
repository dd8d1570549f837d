/*
 * Drives an animal by alternating two states that share actionCD, isMoving and moveDuration. While
 * standing, actionCD runs down in OnUpdate until GetAction draws the next state; while walking it
 * is 0, and OnMoveUpdate ends the walk by distance or time. Init has to come first, as it looks up
 * the services and configuration and picks the first state.
 */
#include "world/BaseAnimal.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/GameLookup.h"
#include "production/services/ProductionServices.h"
#include "tables/ItemServices.h"
#include "ui/base/UIManager.h"
#include "world/MapManager.h"
#include "world/PoolManager.h"

namespace {
constexpr int kWalkChance = 50;
constexpr float kDirectionRange = 100;
}  // namespace

float BaseAnimal::FrameTime() const {
    return GetScene().time().deltaTime;
}

void BaseAnimal::SetAnimation(const char* state, int value) {
    if (engine::AnimStateMachine* sm = anim.Get()) {
        sm->Play(state);
        sm->SetInteger("State", value);
    }
}

void BaseAnimal::Init() {
    itemServices = &Game().Service<ItemServices>();
    productionServices = &Game().Service<ProductionServices>();
    poolManager.Reset(&Game().Manager<PoolManager>());
    mapManager.Reset(&Game().Manager<MapManager>());
    if (productionServices) livestockConfig = productionServices->GetLivestockConfig(animalID);
    // Needs the livestock row fetched just before, which supplies DropID.
    if (itemServices) dropItemConfig = itemServices->GetDropItemConfig(livestockConfig.DropID, dropCount);
    GetAction();
    isInited = true;
}

void BaseAnimal::OnUpdate() {
    if (!actionEnable) return;
    // With a waitingTime of 2 the next choice comes after slightly more than one second.
    // waitingTime must be above 0, or this branch never runs and the animal keeps standing.
    if (actionCD > 0) {
        actionCD -= FrameTime();
        // The next choice comes once less than a second is left, not at zero.
        if (actionCD < 1) {
            actionCD = 0;
            GetAction();
        }
    }
    if (isMoving) OnMoveUpdate();
}

void BaseAnimal::GetAction() {
    const int r = GetScene().random().Range(0, 100);
    if (r >= kWalkChance)
        MoveAction();
    else
        IdleAction();
}

void BaseAnimal::IdleAction() {
    SetAnimation("idle", 0);
    isMoving = false;
    actionCD = waitingTime;
    // Cleared here because MoveAction leaves it alone; the next walk's time limit then starts from
    // zero.
    moveDuration = 0;
}

void BaseAnimal::MoveAction() {
    isMoving = true;
    actionCD = 0;
    engine::Random& random = GetScene().random();
    const float a = random.Range(-kDirectionRange, kDirectionRange);
    const float b = random.Range(-kDirectionRange, kDirectionRange);
    moveDirection = engine::Vec2(a, b).Normalized();
    // From (1, 1) with direction (0.6, 0.8) and moveLength 2, the target is (2.2, 2.6).
    moveTarget = transform().Position2D() + moveDirection * moveLength;
}

void BaseAnimal::Flee(engine::SceneObject* fleeTarget) {
    actionCD = 0;
    isMoving = true;
    const engine::Vec2 from = fleeTarget ? fleeTarget->transform().Position2D() : transform().Position2D();
    moveDirection = (transform().Position2D() - from).Normalized();
    moveTarget = transform().Position2D() + moveDirection * moveLength;
}

bool BaseAnimal::IsOwnCollider(const engine::RaycastHit2D& hit) const {
    return hit.collider->Owner().IsWithin(Owner());
}

void BaseAnimal::OnMoveUpdate() {
    const float dt = FrameTime();
    moveDuration += dt;
    const engine::Vec2 p = transform().Position2D();

    rayHits.clear();
    if (engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(GetScene()))
        rayHits = physics->RayCastAll(p, moveDirection, kRayLength, rayLayerMask);
    // A single hit is the animal's own collider (or nothing in the way): only two or more can
    // hold an obstacle.
    if (rayHits.size() >= 2) {
        for (const engine::RaycastHit2D& hit : rayHits) {
            if (!hit.collider || IsOwnCollider(hit)) continue;
            if (hit.collider->Owner().CompareTag(selfTag) || hit.collider->isTrigger) continue;
            // The target uses the old direction, so it must be set before the reversal. Walking
            // toward +x at x = 5, the animal turns to face -x with its target at x = 4.
            moveTarget = p - moveDirection;
            moveDirection = -moveDirection;
            // One reversal per step: a second obstacle in the list would turn the animal back
            // toward the first.
            break;
        }
    }

    SetAnimation("move", 1);
    const engine::Vec2 next = p + moveDirection * (moveSpeed * dt);
    const float z = transform().Position().z;
    transform().SetPosition(engine::Vec3(next, z));

    if (moveDirection.x != 0)
        if (engine::SceneObject* root = spriteRoot.Get()) {
            engine::Vec3 s = root->transform().LocalScale();
            // fabs drops the current facing but keeps the size, so -0.8 becomes 0.8 when heading
            // right.
            s.x = (moveDirection.x > 0 ? 1.f : -1.f) * std::fabs(s.x);
            root->transform().SetLocalScale(s);
        }

    // The time limit also ends walks that step over the small arrival radius and miss it.
    if (engine::Vec2::Distance(next, moveTarget) < kArriveDistance || moveDuration > maxMoveTime)
        StopWalking();
}

void BaseAnimal::StopWalking() {
    // The qualified name bypasses virtual dispatch, so a subclass's IdleAction override does not
    // run at the end of a walk.
    BaseAnimal::IdleAction();
}
