/*
 * Builds float tweens that read and write one axis of a widget's anchored position through a Ref.
 */
#include "engine/ui/UiTweens.h"

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

namespace engine {

tween::Tween TweenAnchorPosX(RectTransform& rect, float x, float duration) {
    // Captured by value because the lambdas outlive this call; with the widget gone, the getter
    // gives 0 and the setter does nothing.
    Ref<RectTransform> r(rect);
    return tween::Tweens(rect.GetScene())
        .FloatFrom([r] { return r ? r->anchoredPosition.x : 0.f; }, x, duration,
                   [r](float v) {
                       if (r) r->anchoredPosition.x = v;
                   },
                   &rect.Owner());
}

tween::Tween TweenAnchorPosY(RectTransform& rect, float y, float duration) {
    Ref<RectTransform> r(rect);
    return tween::Tweens(rect.GetScene())
        .FloatFrom([r] { return r ? r->anchoredPosition.y : 0.f; }, y, duration,
                   [r](float v) {
                       // Writes y alone, so a tween of x can run alongside.
                       if (r) r->anchoredPosition.y = v;
                   },
                   &rect.Owner());
}

}  // namespace engine
