#pragma once
// An orthographic camera: world +y is up on screen, `orthographicSize` is half the view height in
// world units, the object's position is the centre of the view. Cameras draw in `depth` order
// into their viewport (a part of the screen given in 0..1 from the bottom-left).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Scene;

class Camera : public Component {
  public:
    float orthographicSize = 5;
    Color backgroundColor{0.310f, 0.714f, 0.890f, 1};  // open water, #4FB6E3
    bool clearBackground = true;
    int depth = 0;
    /// x, y, width, height in 0..1 of the screen, from the bottom-left.
    float viewport[4] = {0, 0, 1, 1};
    /// Layers drawn (bit n = layer n).
    uint32_t cullingMask = 0xFFFF;

    /// Pixels per world unit on a screen of that size.
    float PixelsPerUnit(Vec2 screenSize) const;
    /// World width and height in view.
    Vec2 ViewSize(Vec2 screenSize) const;
    /// A world point in screen pixels from the bottom-left.
    Vec2 WorldToScreenPoint(Vec3 world, Vec2 screenSize) const;
    /// A screen point (pixels from the bottom-left) in the world, at the camera's depth 0.
    Vec3 ScreenToWorldPoint(Vec2 screen, Vec2 screenSize) const;
    /// The same on the scene's screen (its Screen module; 1280 x 720 without one).
    Vec2 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec2 screen) const;
    Vec2 ScreenSize() const;

    /// The camera tagged "MainCamera", else the first active camera; nullptr when none.
    static Camera* Main(const Scene& scene);
};

}  // namespace engine
