#pragma once
// A livestock of a pasture: it wanders like every animal and, whenever its collect cooldown has
// run out, gives its goods to the player or to one of the pasture's drones. Tagged
// "PastureAnimal"; driven every frame by its pasture, not by itself.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "world/BaseAnimal.h"

class AI_Drone;
class LanguageServices;

class PastureAnimal : public BaseAnimal {
  public:
    static constexpr const char* kTag = "PastureAnimal";
    /// Language key of the toast for collecting during the cooldown.
    static constexpr const char* kCoolDownKey = "10028";

    /// The animal's start, then a full cooldown (also for a restored livestock).
    void Init() override;
    /// Keeping the barn door clear, the wandering step, then the cooldown countdown.
    void OnUpdate() override;
    void GetAction() override { BaseAnimal::GetAction(); }
    void IdleAction() override { BaseAnimal::IdleAction(); }
    void MoveAction() override { BaseAnimal::MoveAction(); }

    bool CanCollect() const { return collectCoolDown <= 0; }
    /// Drops the goods (flying to `pickupTarget` when given, else lying for the player) and
    /// restarts the cooldown; during the cooldown only a toast. Releases an assigned drone.
    void OnCollect(engine::SceneObject* pickupTarget);
    bool IsDroneWorking() const { return static_cast<bool>(drone); }

    engine::Ref<AI_Drone> drone;
    float collectCoolDown = 0;
    LanguageServices* languageServices = nullptr;

    /// Editor value: shown while the livestock can be collected; none: nothing shown.
    engine::Ref<engine::SceneObject> readyRoot;

    /// Set by the pasture: the point before its barn door (where the player empties the stock)
    /// and how far from it the livestock keep; 0: anywhere.
    engine::Vec2 doorPoint;
    float doorClearance = 0;

  private:
    void ShowReady();
    /// After the frame's step from `before`: a livestock near the door walks on until it is out of
    /// the way; one outside stops at the edge instead of walking in, so the player at the door
    /// reaches the barn, not a hen.
    void KeepDoorClear(engine::Vec2 before);
};
