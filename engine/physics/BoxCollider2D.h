#pragma once
// A box collider: `size` in the object's space, centred on `offset`, turned with the object.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider2D : public Collider {
  public:
    Vec2 size{1, 1};

  protected:
    void MakeShapes(const ShapeFrame& frame, std::vector<ColliderShape>& out) const override;
    std::array<float, 3> ShapeParams() const override { return {size.x, size.y, 0}; }
};

}  // namespace engine
