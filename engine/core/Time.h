#pragma once
// The loop's clock, read by game code.

namespace engine {

struct Time {
    static constexpr float kFixedStep = 0.02f;
    float deltaTime = 0;       ///< seconds of the current frame
    double time = 0;           ///< seconds of game time since the scene started
    long long frameCount = 0;  ///< frames run so far
    float fixedDeltaTime = kFixedStep;
};

}  // namespace engine
