#pragma once
// The base of the 2D colliders. A collider takes part in physics while it is enabled and its
// object is active: on the nearest active Rigidbody2D of its object or an ancestor, or, without
// one, on a static body of its own that follows its object's transform.
//
// Filtering: the collider sits on its object's layer (SceneObject::Layer(), 0..15). Two colliders
// meet when the world's collision matrix lets their layers meet and each one's `layerMask`
// includes the other's layer. A trigger (`isTrigger`) is not pushed and does not push; its
// contacts (with triggers and non-triggers alike) are reported to both objects through
// ContactBegan / ContactEnded after the physics step (see PhysicsWorld).
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;
class TilemapCollider2D;

class Collider : public Component {
  public:
    /// Shift of the shape from the object's position, in the object's space (scaled with it).
    Vec2 offset;
    /// A trigger reports contacts and blocks nothing.
    bool isTrigger = false;
    /// Layers this collider meets (queries take a mask of their own).
    LayerMask layerMask = kAllLayers;

    ~Collider() override;

    /// The body that carries this collider, or nullptr when it is on a static body of its own
    /// (or not in the world).
    Rigidbody2D* AttachedRigidbody() const { return rigidbody_; }
    /// True while the collider is in the physics world (enabled, active, and a world exists).
    bool InWorld() const { return world_ != nullptr; }
    /// The world box around the collider's shapes, from its object's current transform; the box
    /// lies in z = 0. Also for a collider that is not in the world.
    Bounds GetBounds() const;
    /// True when the world point lies inside (or on) one of the collider's shapes.
    bool OverlapPoint(Vec2 point) const;
    /// The shapes of this collider in world space, from its object's current transform.
    std::vector<ColliderShape> WorldShapes() const;

  protected:
    Collider() = default;
    void Activated() override;
    void Deactivated() override;

    /// Appends the collider's shapes as placed by `frame` (the object's pose in the target frame).
    virtual void MakeShapes(const ShapeFrame& frame, std::vector<ColliderShape>& out) const = 0;
    /// The editor values that shape the collider (besides offset), for change detection.
    virtual std::array<float, 3> ShapeParams() const = 0;
    /// A collider that always keeps its own static body (the tile collider).
    virtual bool UsesRigidbody() const { return true; }

  private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;
    friend class TilemapCollider2D;

    /// What the collider was built from: a difference means the fixtures need an update.
    struct Built {
        Vec2 relPosition;
        float relAngle = 0;
        Vec2 scale;
        Vec2 offset;
        std::array<float, 3> params{};
        bool isTrigger = false;
        int layer = 0;
        LayerMask layerMask = 0;
        const SceneObject* parent = nullptr;  // a new parent may bring a nearer body
        bool operator==(const Built&) const = default;
    };

    PhysicsWorld* world_ = nullptr;
    Rigidbody2D* rigidbody_ = nullptr;
    b2Body* ownBody_ = nullptr;
    TilemapCollider2D* tiles_ = nullptr;  // this, when it is a tile collider
    std::vector<b2Fixture*> fixtures_;
    uint32_t id_ = 0;  // given by the world on first attach; orders query results
    size_t slot_ = 0;  // index in the world's collider list
    Built built_;
    Vec2 ownPosition_;  // transform pose last given to the own body
    float ownAngle_ = 0;
};

}  // namespace engine
