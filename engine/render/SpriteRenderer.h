#pragma once
// A picture in the world. It is drawn `size` world units large (its natural size at
// `pixelsPerUnit` pixels per unit when no size is set), with `pivot` (0..1 of the picture, from its
// bottom-left) at the object's position, mirrored by a negative scale or the flip flags, tinted
// by `color`.
#include "engine/render/RenderItem.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public RenderItem {
  public:
    Sprite sprite;
    Color color;
    Vec2 pivot{0.5f, 0.5f};
    bool flipX = false, flipY = false;
    /// Drawn size in world units before the object's scale; (0, 0): the natural size.
    Vec2 size{0, 0};
    float pixelsPerUnit = 128;

    /// The size it is drawn at before the object's scale (the natural size when none is set;
    /// (0, 0) when the picture is unknown).
    Vec2 DrawnSize() const;
    /// World rectangle covered (with the object's scale).
    void WorldBounds(Vec2& min, Vec2& max) const;

    void Draw(const WorldView& view) override;
};

}  // namespace engine
