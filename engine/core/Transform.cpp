/*
 * Converts points, scales and rotations between an object's local space and the world by walking
 * up the parent chain. World values are computed at each call and not cached, so a parent's change
 * shows at once and the cost grows with depth.
 */
#include "engine/core/Transform.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;

Vec3 Rotate(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

Vec3 Transform::TransformPoint(Vec3 local) const {
    // Order is scale, rotate, move: (1, 0) with scale 2, rotation 90 and position (5, 0) goes to
    // (2, 0), (0, 2), then (5, 2).
    Vec3 scaled{local.x * localScale_.x, local.y * localScale_.y, local.z * localScale_.z};
    Vec3 inParent = Rotate(scaled, localRotation_) + localPosition_;
    if (SceneObject* parent = owner_.Parent()) return parent->transform().TransformPoint(inParent);
    return inParent;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 inParent = world;
    // Undoes the outermost ancestor first, the reverse of TransformPoint.
    if (SceneObject* parent = owner_.Parent()) inParent = parent->transform().InverseTransformPoint(world);
    Vec3 v = Rotate(inParent - localPosition_, -localRotation_);
    // An axis scaled to almost nothing has no inverse and gives 0 instead of infinity.
    auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : 0.f; };
    return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

Vec3 Transform::Position() const {
    if (SceneObject* parent = owner_.Parent()) return parent->transform().TransformPoint(localPosition_);
    return localPosition_;
}

void Transform::SetPosition(Vec3 p) {
    if (SceneObject* parent = owner_.Parent())
        localPosition_ = parent->transform().InverseTransformPoint(p);
    else
        localPosition_ = p;
    MarkChanged();
}

void Transform::MarkChanged() {
    // Skips objects already in the scene's list, so repeated setters note one entry.
    if (!listedAsMoved_) owner_.GetScene().NoteMoved(owner_);
}

Vec3 Transform::LossyScale() const {
    Vec3 s = localScale_;
    for (SceneObject* p = owner_.Parent(); p; p = p->Parent()) {
        Vec3 ps = p->transform().LocalScale();
        s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
    }
    return s;
}

float Transform::Rotation() const {
    float r = localRotation_;
    // The sum is not wrapped: 270 under 180 gives 450.
    for (SceneObject* p = owner_.Parent(); p; p = p->Parent()) r += p->transform().LocalRotation();
    return r;
}

}  // namespace engine
