/*
 * Joins the world boxes of an object's enabled sprites into one and takes its two corners through
 * the camera to a screen rectangle.
 */
#include "ui/PicturesOnScreen.h"

#include <algorithm>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

bool PicturesOnScreen(const engine::SceneObject& object, const engine::Camera& camera, engine::UiRect& out) {
    constexpr float kFar = std::numeric_limits<float>::max();
    // The box starts inside out, so the first sprite replaces both corners: bounds from 2 to 5
    // give exactly 2 and 5.
    engine::Vec2 lo{kFar, kFar}, hi{-kFar, -kFar};
    bool any = false;
    for (const engine::SpriteRenderer* picture : object.GetComponentsInChildren<engine::SpriteRenderer>()) {
        if (!picture->Enabled()) continue;
        engine::Vec2 a, b;
        picture->WorldBounds(a, b);
        lo = {std::min(lo.x, a.x), std::min(lo.y, a.y)};
        hi = {std::max(hi.x, b.x), std::max(hi.y, b.y)};
        any = true;
    }
    if (!any) return false;
    const engine::Vec2 p = camera.WorldToScreenPoint({lo.x, lo.y, 0}),
                       q = camera.WorldToScreenPoint({hi.x, hi.y, 0});
    out = {p.x, p.y, q.x - p.x, q.y - p.y};
    return true;
}
