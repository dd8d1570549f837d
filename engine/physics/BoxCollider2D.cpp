/*
 * Places one box in the frame it is given, scaling each side by its own axis.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

namespace engine {

void BoxCollider2D::MakeShapes(const ShapeFrame& frame, std::vector<ColliderShape>& out) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = frame.Apply(offset);
    // Mirrored scales still give positive extents: a side of 2 scaled by -3 has a half extent of
    // 3.
    s.halfExtents = {std::fabs(size.x * frame.scale.x) * 0.5f, std::fabs(size.y * frame.scale.y) * 0.5f};
    s.angle = frame.angle;
    out.push_back(s);
}

}  // namespace engine
