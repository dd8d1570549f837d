#pragma once
// The root of a set of widgets drawn over the world (screen space). Canvases draw in
// `sortingOrder` order; inside one, widgets draw in hierarchy order (a parent before its
// children, siblings in child order), so the last child is on top. Its size in canvas units is
// the screen divided by the scale factor of its CanvasScaler (1 without one). The renderer draws
// canvases as the layers of its screen overlay (CanvasOverlay).
#include "engine/core/Math.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas : public OverlayRoot {
  public:
    int sortingOrder = 0;
    /// The player's larger-text option for every text on this canvas (1 to 1.5): a text is drawn
    /// up to this much larger, as far as its own rectangle holds it, so nothing is laid out anew
    /// and no text spills over its neighbours.
    float textScale = 1;
    /// Its widgets paint every pixel of the screen (an opaque backdrop, as the loading screen's):
    /// while it is shown the world and the canvases under it are drawn only for a slice of each
    /// frame, so that their pictures are rasterised under it and ready when it goes.
    bool coversScreen = false;

    /// Screen pixels per canvas unit.
    float ScaleFactor() const;
    /// The canvas in canvas units.
    Vec2 Size() const;
    /// The screen in pixels (the scene's Screen module; 1280 x 720 without one).
    Vec2 ScreenSize() const;
    Vec2 ScreenToCanvas(Vec2 screen) const { return screen / ScaleFactor(); }
    Vec2 CanvasToScreen(Vec2 canvas) const { return canvas * ScaleFactor(); }
    /// The canvas's own space: the whole canvas, pivot in the middle.
    UiSpace RootSpace() const;
};

}  // namespace engine
