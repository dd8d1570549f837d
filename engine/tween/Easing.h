#pragma once
// Easing curves: each maps progress t in [0, 1] to an eased value (0 at 0, 1 at 1).

namespace engine::tween {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    OutBounce,
    OutElastic,
};

/// The default ease of every tween.
constexpr Ease kDefaultEase = Ease::OutQuad;

/// The eased value of progress `t` (clamped to [0, 1]).
float Evaluate(Ease ease, float t);

}  // namespace engine::tween
