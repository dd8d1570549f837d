#pragma once
// Plain values shared by the physics components and queries: layer masks, ray hits and the shape
// descriptions that colliders hand to the world.
#include <cstdint>
#include <limits>

#include "engine/core/Math.h"

namespace engine {

class Collider;

/// One bit per layer (bit n is layer n); the 16 layers of SceneObject::Layer().
using LayerMask = uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFu;
inline constexpr int kLayerCount = 16;
/// The mask with the single bit of `layer` set (0 for a layer out of 0..15).
constexpr LayerMask LayerBit(int layer) {
    return layer >= 0 && layer < kLayerCount ? (1u << layer) : 0u;
}

/// One collider met by a ray.
struct RaycastHit2D {
    Collider* collider = nullptr;
    Vec2 point;          ///< where the ray enters the collider (the origin when it starts inside)
    Vec2 normal;         ///< surface normal there (the reverse of the ray when it starts inside)
    float fraction = 0;  ///< of the cast distance, 0..1
    float distance = 0;  ///< from the origin, in world units
    explicit operator bool() const { return collider != nullptr; }
};

/// A primitive of a collider in some frame (the body's, or the world's for bounds).
struct ColliderShape {
    enum class Kind { Circle, Box };
    Kind kind = Kind::Box;
    Vec2 center;
    Vec2 halfExtents;  ///< Box
    float angle = 0;   ///< Box, radians
    float radius = 0;  ///< Circle
};

/// Where a collider's object sits in the frame its shapes are described in.
struct ShapeFrame {
    Vec2 position;
    float angle = 0;  ///< radians
    Vec2 scale{1, 1};
    /// A point of the object's own space in the frame (scale, then rotation, then position).
    Vec2 Apply(Vec2 local) const {
        const float c = std::cos(angle), s = std::sin(angle);
        const Vec2 v{local.x * scale.x, local.y * scale.y};
        return {position.x + v.x * c - v.y * s, position.y + v.x * s + v.y * c};
    }
};

inline constexpr float kRayInfinity = std::numeric_limits<float>::infinity();

}  // namespace engine
