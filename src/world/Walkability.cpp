/*
 * Tests whether a body's feet fit at a point or along a straight line. The constructor works out
 * the radius, offset and layers of the feet once; Free makes one overlap query with them, and
 * Clear repeats Free along the line. Later changes to the body's scale or layer are not picked up.
 */
#include "world/Walkability.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

engine::Collider* FeetOf(const engine::SceneObject& body) {
    for (engine::Collider* c : body.GetComponentsInChildren<engine::Collider>(true))
        if (!c->isTrigger) return c;
    return nullptr;
}

}  // namespace

Walkability::Walkability(const engine::SceneObject& body, float margin, const engine::SceneObject* leaveOut)
    : body_(body), leaveOut_(leaveOut) {
    engine::Collider* feet = FeetOf(body);
    if (auto* circle = dynamic_cast<engine::CircleCollider2D*>(feet)) {
        const engine::Vec3 s = circle->Owner().transform().LossyScale();
        // The larger axis counts, without its sign: radius 0.2 at scale (-1, 1.5) gives 0.3.
        feetRadius_ = circle->radius * std::max(std::fabs(s.x), std::fabs(s.y));
    }
    radius_ = feetRadius_ + margin;
    if (!feet) return;
    world_ = engine::PhysicsWorld::Of(body.GetScene());
    if (!world_) return;
    const int layer = body.Layer();
    mask_ = world_->LayerCollisionMask(layer) & feet->layerMask;
    layerBit_ = engine::LayerBit(layer);
    // Kept relative to the body, so that Free can test the feet at places where the body is not
    // standing.
    feetOffset_ = feet->GetBounds().center.xy() - body.transform().Position2D();
}

bool Walkability::Free(engine::Vec2 position) const {
    if (!world_) return true;
    for (engine::Collider* c : world_->OverlapCircleAll(position + feetOffset_, radius_, mask_)) {
        // Both sides must accept the contact: mask_ holds the feet's layers, this tests the other
        // collider's.
        if (c->isTrigger || (c->layerMask & layerBit_) == 0) continue;
        const engine::Rigidbody2D* rb = c->AttachedRigidbody();
        if (rb && &rb->Owner() == &body_) continue;                     // the body itself
        if (rb && rb->bodyType == engine::BodyType::Dynamic) continue;  // moves out of the way
        if (leaveOut_ && c->Owner().IsWithin(*leaveOut_)) continue;
        return false;
    }
    return true;
}

bool Walkability::Clear(engine::Vec2 a, engine::Vec2 b) const {
    const float d = engine::Vec2::Distance(a, b);
    // A distance of 0.25 gives 3 steps, the last at `b`. The start `a` is not tested.
    const int steps = std::max(1, static_cast<int>(std::ceil(d / 0.1f)));
    for (int i = 1; i <= steps; ++i)
        if (!Free(a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps)))) return false;
    return true;
}
