/*
 * Ties a collider's active time to the physics world and answers geometric questions without it.
 * Activation attaches; deactivation and destruction detach, with world_ telling whether there is
 * anything to undo. Bounds and point tests build the shapes anew from the current transform
 * through MakeShapes, so they do not wait for a physics step.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;
}

Collider::~Collider() {
    // Only reached with the collider still in the world when the scene is torn down without hooks.
    if (world_) world_->Detach(*this);
}

void Collider::Activated() {
    // Without a world nothing happens here; a PhysicsWorld created later takes in the colliders
    // that are already active.
    if (PhysicsWorld* w = PhysicsWorld::Of(GetScene())) w->Attach(*this);
}

void Collider::Deactivated() {
    if (world_) world_->Detach(*this);
}

std::vector<ColliderShape> Collider::WorldShapes() const {
    const Transform& t = transform();
    const Vec3 s = t.LossyScale();
    ShapeFrame frame;
    frame.position = t.Position2D();
    frame.angle = t.Rotation() * kDegToRad;
    frame.scale = {s.x, s.y};
    std::vector<ColliderShape> out;
    // The physics world calls the same method with a frame relative to the body; here the frame is
    // the object's world pose.
    MakeShapes(frame, out);
    return out;
}

Bounds Collider::GetBounds() const {
    const std::vector<ColliderShape> shapes = WorldShapes();
    // Without shapes the infinite limits below would give a meaningless box, so the result is an
    // empty one at the object's position.
    if (shapes.empty()) return Bounds{Vec3(transform().Position2D()), Vec3{}};
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    auto grow = [&](float x, float y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    };
    for (const ColliderShape& sh : shapes) {
        if (sh.kind == ColliderShape::Kind::Circle) {
            grow(sh.center.x - sh.radius, sh.center.y - sh.radius);
            grow(sh.center.x + sh.radius, sh.center.y + sh.radius);
            continue;
        }
        const float c = std::cos(sh.angle), s = std::sin(sh.angle);
        // Half extents of the turned box along the world axes.
        const float ex = std::fabs(c) * sh.halfExtents.x + std::fabs(s) * sh.halfExtents.y;
        // Example: half extents (1, 0.5) turned by 90 degrees give ex 0.5 and ey 1.
        const float ey = std::fabs(s) * sh.halfExtents.x + std::fabs(c) * sh.halfExtents.y;
        grow(sh.center.x - ex, sh.center.y - ey);
        grow(sh.center.x + ex, sh.center.y + ey);
    }
    return Bounds{Vec3{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f, 0}, Vec3{(x1 - x0) * 0.5f, (y1 - y0) * 0.5f, 0}};
}

bool Collider::OverlapPoint(Vec2 p) const {
    for (const ColliderShape& sh : WorldShapes()) {
        const Vec2 d = p - sh.center;
        if (sh.kind == ColliderShape::Kind::Circle) {
            if (Vec2::Dot(d, d) <= sh.radius * sh.radius) return true;
            continue;
        }
        const float c = std::cos(sh.angle), s = std::sin(sh.angle);
        // Turns the offset back by the box's angle, so that it can be compared with the unturned
        // half extents: at 90 degrees, d = (0, 1) becomes (1, 0).
        const float lx = d.x * c + d.y * s, ly = -d.x * s + d.y * c;
        if (std::fabs(lx) <= sh.halfExtents.x && std::fabs(ly) <= sh.halfExtents.y) return true;
    }
    return false;
}

}  // namespace engine
