#pragma once
// The base of everything drawn in the world (sprites, tile maps, world text, particles), and what
// a world draw needs to know about the camera that looks at it.
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/render/DrawDevice.h"

namespace engine {

class PictureCache;
class TextCache;
class Camera;

/// One camera's view of the world on a device.
struct WorldView {
    DrawDevice* device = nullptr;
    PictureCache* pictures = nullptr;
    TextCache* texts = nullptr;
    float ppu = 1;            ///< device pixels per world unit
    Vec2 center;              ///< the camera's world position
    PixelRect viewport;       ///< device pixels, top-left origin
    Vec2 worldMin, worldMax;  ///< the world rectangle in view

    /// A world point in device pixels (top-left origin).
    Vec2 ToDevice(Vec2 world) const {
        return {viewport.x + viewport.w * 0.5f + (world.x - center.x) * ppu,
                viewport.y + viewport.h * 0.5f - (world.y - center.y) * ppu};
    }
    bool Overlaps(Vec2 min, Vec2 max) const {
        return max.x >= worldMin.x && min.x <= worldMax.x && max.y >= worldMin.y && min.y <= worldMax.y;
    }
};

class RenderItem : public Component {
  public:
    /// Lower orders draw first; within one order, lower world y draws in front.
    int sortingOrder = 0;

    /// Draws into the view; the renderer has sorted the items already.
    virtual void Draw(const WorldView& view) = 0;
    /// The world y used for ordering within one sorting order.
    virtual float SortY() const;
};

}  // namespace engine
