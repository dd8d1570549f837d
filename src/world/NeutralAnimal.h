#pragma once
// A wild animal (layer 15): wanders, has hit points shown on a bar while recently hit, runs away
// from whoever hits it, and when caught drops its goods toward the attacker and returns to its
// pool.
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/rx/Subscription.h"
#include "world/BaseAnimal.h"

class NeutralAnimal : public BaseAnimal {
  public:
    /// Seconds the bar stays after the last hit.
    static constexpr double kHPShowTime = 5;

    void Init() override;
    void OnReset() override;
    void OnUpdate() override;
    void GetAction() override;
    void IdleAction() override;
    void MoveAction() override;
    void OnHit(float damage, engine::SceneObject* injurer) override;

    /// Shows the bar at the current hit points and restarts its hiding timer.
    void UpdateHP();
    /// Dies: the live count of its kind goes down and it returns to its pool.
    void Disable();

    // Editor values.
    float maxHP = 3;
    engine::Ref<engine::SceneObject> HPRoot;
    engine::Ref<engine::SpriteRenderer> HPSprite;

    float currentHP = 0;
    float HPStartWidth = 0;
    engine::rx::Subscription hideHPDB;

  protected:
    void Tick(float dt) override;
    void Deactivated() override;
};
