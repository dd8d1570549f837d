#pragma once
// What the renderer draws over the world, in screen space, known to it only through this
// interface: the canvases of engine/ui (ui/CanvasOverlay). The front end hands one to the
// renderer. An OverlayRoot component marks the object whose subtree a layer draws; the world
// pass through the cameras stops there.
#include <cstddef>

#include "engine/core/Component.h"

namespace engine {

class Scene;
class DrawDevice;
class PictureCache;
class TextCache;

/// The root of what an overlay layer draws (a canvas).
class OverlayRoot : public Component {};

class ScreenOverlay {
  public:
    virtual ~ScreenOverlay() = default;
    /// Finds the layers of `scene` in drawing order and lays them out; returns how many there are.
    virtual size_t Prepare(const Scene& scene) = 0;
    /// Layer `layer` paints every pixel of the screen (an opaque backdrop): the world and the
    /// layers under it are hidden while it shows.
    virtual bool CoversScreen(size_t layer) const = 0;
    /// Draws layer `layer` on the device; returns how many graphics it drew.
    virtual int Draw(size_t layer, DrawDevice& device, PictureCache& pictures, TextCache& texts) = 0;
};

}  // namespace engine
