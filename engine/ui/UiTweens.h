#pragma once
// Anchored-position tweens for widgets (a toast rising, a marker running along a bar, a window
// sliding in). They run on the scene's tween manager and stop when the widget is destroyed.
#include "engine/core/Math.h"
#include "engine/tween/TweenManager.h"

namespace engine {

class RectTransform;

/// Eases the horizontal anchored position to `x` over `duration` seconds (from where it is when
/// it starts).
tween::Tween TweenAnchorPosX(RectTransform& rect, float x, float duration);
/// The same for the vertical anchored position.
tween::Tween TweenAnchorPosY(RectTransform& rect, float y, float duration);

}  // namespace engine
