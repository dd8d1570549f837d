/*
 * Moves the camera toward its followed object once per physics step. FixedTick builds the goal
 * from the target and leaves the arithmetic to Step, which keeps no state between calls.
 */
#include "player/BasicCameraFollow.h"

#include "engine/core/SceneObject.h"

engine::Vec3 BasicCameraFollow::Step(engine::Vec3 position, engine::Vec3 goal, float moveSpeed, float h) {
    using engine::Vec3;
    constexpr float kSmoothTime = 1.0f;
    const float maxSpeed = h;  // the step duration itself

    // The velocity is recomputed from the gap every step; nothing carries over.
    const Vec3 velocity = (goal - position) * moveSpeed;

    const float omega = 2.0f / kSmoothTime;
    const float x = omega * h;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    Vec3 change = position - goal;
    const float maxChange = maxSpeed * kSmoothTime;
    const float length = change.Length();
    // Only the smoothed part is capped; the velocity still uses the full gap. With h = 0.02,
    // moveSpeed 2 and a gap of 10, `change` shrinks to length 0.02, the velocity is 20, and the
    // camera advances about 0.384.
    if (length > maxChange && length > 0) change = change * (maxChange / length);

    const Vec3 target = position - change;
    const Vec3 temp = (velocity + change * omega) * h;
    Vec3 next = target + (change + temp) * e;

    // Never past the goal.
    if (Vec3::Dot(goal - position, next - goal) > 0) next = goal;
    return next;
}

void BasicCameraFollow::FirstFrame() {
    startingPosition = transform().Position();
}

void BasicCameraFollow::FixedTick(float h) {
    engine::SceneObject* target = followTarget.Get();
    if (!target) return;
    engine::Transform& t = transform();
    const engine::Vec3 position = t.Position();
    const engine::Vec3 at = target->transform().Position();
    // The goal starts from the camera's current depth, so a zero offset.z keeps the depth
    // constant; another value would shift it on every step.
    targetPos = engine::Vec3{at.x, at.y, position.z} + offset;
    t.SetPosition(Step(position, targetPos, moveSpeed, h));
}
