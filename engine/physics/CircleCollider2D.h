#pragma once
// A circle collider: `radius` in the object's space (scaled by the larger of the two scales),
// centred on `offset`.
#include "engine/physics/Collider.h"

namespace engine {

class CircleCollider2D : public Collider {
  public:
    float radius = 0.5f;

  protected:
    void MakeShapes(const ShapeFrame& frame, std::vector<ColliderShape>& out) const override;
    std::array<float, 3> ShapeParams() const override { return {radius, 0, 0}; }
};

}  // namespace engine
