/*
 * Places one circle in the frame it is given, without an angle, since turning changes nothing.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CircleCollider2D::MakeShapes(const ShapeFrame& frame, std::vector<ColliderShape>& out) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Circle;
    s.center = frame.Apply(offset);
    // The shape stays round under uneven scales: radius 0.5 with scale (2, -3) gives 1.5.
    s.radius = std::fabs(radius) * std::max(std::fabs(frame.scale.x), std::fabs(frame.scale.y));
    out.push_back(s);
}

}  // namespace engine
