/*
 * Derives a canvas's size and root space from the screen and an optional scaler; nothing is
 * cached, so each call follows the current values.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/CanvasScaler.h"

namespace engine {

Vec2 Canvas::ScreenSize() const {
    if (const Screen* s = GetScene().GetModule<Screen>())
        return {static_cast<float>(s->width), static_cast<float>(s->height)};
    return {1280, 720};
}

float Canvas::ScaleFactor() const {
    const CanvasScaler* scaler = Owner().GetComponent<CanvasScaler>();
    return scaler ? scaler->ScaleFactorFor(ScreenSize()) : 1.f;
}

Vec2 Canvas::Size() const {
    return ScreenSize() / ScaleFactor();
}

// A 1280 x 720 canvas gets origin (640, 360) and a rectangle starting at (-640, -360).
UiSpace Canvas::RootSpace() const {
    const Vec2 size = Size();
    UiSpace s;
    s.origin = size * 0.5f;
    s.scale = {1, 1};
    s.rect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    return s;
}

}  // namespace engine
