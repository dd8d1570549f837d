#pragma once
// Follows a target (the player) with the main camera, in the physics step so that the camera moves
// in step with the player's body. Each step the goal is the target's position at the camera's own
// depth plus `offset`; the camera closes about moveSpeed x h x e of the gap per step of h seconds
// (a critically damped step, smoothing time 1 s) and never passes the goal.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}

class BasicCameraFollow : public engine::Component {
  public:
    /// The new camera position after one step of `h` seconds from `position` toward `goal`, with
    /// the follow rate `moveSpeed`. Pure, so the figures can be checked on their own.
    static engine::Vec3 Step(engine::Vec3 position, engine::Vec3 goal, float moveSpeed, float h);

    /// The camera position when it started.
    engine::Vec3 startingPosition;
    /// The followed object (editor: the player); none: the camera stays still.
    engine::Ref<engine::SceneObject> followTarget;
    /// Added to the target position (editor; the fruit shaking window shifts it).
    engine::Vec3 offset;
    /// The last goal.
    engine::Vec3 targetPos;
    /// The follow rate (editor).
    float moveSpeed = 2;

  protected:
    void FirstFrame() override;
    void FixedTick(float h) override;
};
