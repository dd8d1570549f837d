#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Rigidbody2D::~Rigidbody2D() {
    // Only reached in the world when the scene is torn down without hooks: the objects around
    // are going too, so the colliders are not moved anywhere.
    if (world_) world_->Detach(*this, false);
}

void Rigidbody2D::Activated() {
    if (PhysicsWorld* w = PhysicsWorld::Of(GetScene())) w->Attach(*this);
}

void Rigidbody2D::Deactivated() {
    if (world_) world_->Detach(*this);
}

Vec2 Rigidbody2D::Velocity() const {
    if (!body_) return velocity_;
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    velocity_ = velocity;
    if (body_) body_->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

Vec2 Rigidbody2D::Position() const {
    if (!body_) return transform().Position2D();
    const b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

void Rigidbody2D::MovePosition(Vec2 position) {
    if (bodyType == BodyType::Static || !body_) {
        // Nothing to sweep: place it; the next step brings the body along.
        const Vec3 now = transform().Position();
        transform().SetPosition({position.x, position.y, now.z});
        pendingMove_.reset();
        return;
    }
    pendingMove_ = position;
}

void Rigidbody2D::SetBodyType(BodyType type) {
    bodyType = type;
    if (world_) world_->SyncTransforms();
}

}  // namespace engine
