/*
 * Turns linear progress into eased progress with closed-form curves and no stored state. Evaluate
 * settles both ends before choosing a formula, so the formulas only shape what lies strictly
 * between 0 and 1.
 */
#include "engine/tween/Easing.h"

#include <cmath>

namespace engine::tween {
namespace {
constexpr float kPi = 3.14159265358979f;

// Four parabolas that reach 1 where they meet and dip less each time, to 0.75, 0.9375 and
// 0.984375. At t = 0.5 the second applies: 7.5625 * (0.5 - 0.5455)^2 + 0.75 is about 0.766.
float Bounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
}  // namespace

float Evaluate(Ease ease, float t) {
    if (t <= 0) return 0;
    // Gives an exact end: the elastic formula alone would yield about 1.0005 at t = 1.
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            // Dips below 0 early on, to about -0.088 at t = 0.5, so callers must accept values
            // outside 0 to 1.
            return c3 * t * t * t - c1 * t * t;
        }
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            return 1 + c3 * std::pow(t - 1, 3.f) + c1 * std::pow(t - 1, 2.f);
        }
        case Ease::OutBounce:
            return Bounce(t);
        case Ease::OutElastic: {
            const float c4 = (2 * kPi) / 3;
            return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
        }
    }
    return t;
}

}  // namespace engine::tween
