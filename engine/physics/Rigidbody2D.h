#pragma once
// A physics body on a scene object; the colliders of the object and of its descendants (those
// without a nearer body) are its shapes. The world is top-down: no gravity.
//   Static     never moves by physics; follows its transform.
//   Kinematic  moves by its velocity (and MovePosition); pushes dynamic bodies, is stopped by
//              nothing.
//   Dynamic    moves by its velocity and is stopped by static, kinematic and other dynamic
//              colliders. Collisions are frictionless and do not bounce, so a body driven by
//              setting its velocity every step slides along walls and tiles.
// A transform moved by code moves the body before the next step (a teleport); a body moved by
// physics writes its position back to its transform after each step.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine {

class Collider;
class PhysicsWorld;

/// Numbers as in template data: 0 dynamic, 1 kinematic, 2 static.
enum class BodyType { Dynamic = 0, Kinematic = 1, Static = 2 };

class Rigidbody2D : public Component {
  public:
    BodyType bodyType = BodyType::Dynamic;
    /// Keeps the body from turning (the usual case for characters seen from above).
    bool freezeRotation = true;
    /// Mass of a dynamic body, whatever the size of its colliders.
    float mass = 1;
    /// Loss of velocity per second (0: none).
    float linearDamping = 0;

    ~Rigidbody2D() override;

    /// Velocity in world units per second.
    Vec2 Velocity() const;
    /// Sets the velocity; a dynamic body keeps it until collisions change it or it is set again.
    void SetVelocity(Vec2 velocity);
    /// The body's position (its object's world position while it is not in the world).
    Vec2 Position() const;
    /// Moves a kinematic or dynamic body to `position` over the next physics step, as if by
    /// velocity, so that a dynamic body is stopped by what is in the way; the velocity set with
    /// SetVelocity is kept. A static body is simply placed there.
    void MovePosition(Vec2 position);
    /// Switches the body type at run time.
    void SetBodyType(BodyType type);
    /// True while the body is in the physics world.
    bool InWorld() const { return world_ != nullptr; }

  protected:
    void Activated() override;
    void Deactivated() override;

  private:
    friend class PhysicsWorld;
    friend class Collider;

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    std::vector<Collider*> colliders_;
    size_t slot_ = 0;
    Vec2 velocity_;  // kept while out of the world
    std::optional<Vec2> pendingMove_;
    Vec2 transformPosition_;  // what the transform read when the body was last synced
    float transformAngle_ = 0;
    Vec2 bodyPosition_;  // body pose at that time
    float bodyAngle_ = 0;
    BodyType builtType_ = BodyType::Dynamic;
};

}  // namespace engine
