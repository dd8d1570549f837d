#pragma once
// The 2D physics of a scene (Box2D underneath, kept out of this header). Make one after the scene
// and let it go before the scene: it joins the scene's frame as a system and as the module that
// colliders and bodies look up, and takes in the ones already active.
//
// A fixed step (the scene's, 0.02 s) runs, in order:
//   1. contacts still waiting (ends caused by code since the last delivery) are delivered;
//   2. transforms moved by code move their bodies; changed collider values (size, radius, offset,
//      scale, trigger flag, layer, mask) update their shapes;
//   3. the Box2D step, with no gravity; Box2D's contact callbacks only record begins and ends;
//   4. bodies moved by physics write their positions back to their transforms;
//   5. the recorded contacts are delivered, in the order they happened.
// Contacts waiting at the end of a frame are delivered then, too.
//
// A contact is a pair of colliders at least one of which is a trigger, whose layers meet, on two
// bodies of which at least one is dynamic (Box2D makes no contacts between static and kinematic
// bodies: a trigger that must notice things puts a dynamic Rigidbody2D on its object). It begins
// once when the pair starts to touch (however many tile boxes touch) and ends once: when they part,
// or when either collider leaves the world (disabled, object deactivated or destroyed). One event
// per collider pair: an object with two colliders touching the same trigger hears of it twice.
//
// Delivery calls ContactBegan(other) / ContactEnded(other) on every component of the older
// collider's object (the one that entered the world first; then of its Rigidbody2D's object, when
// that is another one), then likewise for the other. Components of destroyed objects are skipped;
// a destroyed collider stays readable for the call. Handlers may deactivate, destroy, move and
// create objects: the changes take effect in Box2D at once (never inside its step), and the
// contacts they end are delivered after the ones already waiting. A pair whose begin was not
// delivered (one side left the world first) gets no end either.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Collider;
class Rigidbody2D;
class TilemapCollider2D;
struct CellPos;

class PhysicsWorld : public SceneSystem {
  public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The world of a scene, or nullptr.
    static PhysicsWorld* Of(const Scene& scene) { return scene.GetModule<PhysicsWorld>(); }
    Scene& GetScene() const { return scene_; }

    // ---- layers -------------------------------------------------------------------------------
    /// Lets layers a and b meet or not (both ways). By default every layer meets every layer.
    void SetLayerCollision(int a, int b, bool collide);
    bool GetLayerCollision(int a, int b) const;
    /// The layers that `layer` meets.
    LayerMask LayerCollisionMask(int layer) const;

    // ---- queries -------------------------------------------------------------------------------
    // They first bring bodies to where code has moved their objects, and colliders added since
    // the last step to their current values; other edits (turns, scales, values of older
    // colliders, layers) apply from the next step.
    /// Every collider on `layerMask` that the ray from `origin` along `direction` meets within
    /// `distance`, one hit per collider (its nearest), nearest first. Triggers count. A collider
    /// that holds the origin is hit at distance 0 with the normal against the ray.
    std::vector<RaycastHit2D> RayCastAll(Vec2 origin, Vec2 direction, float distance = kRayInfinity,
                                         LayerMask layerMask = kAllLayers);
    /// The nearest hit of RayCastAll, or a hit with no collider.
    RaycastHit2D RayCast(Vec2 origin, Vec2 direction, float distance = kRayInfinity,
                         LayerMask layerMask = kAllLayers);
    /// Every collider on `layerMask` whose shapes overlap the circle (touching at one point does
    /// not count), in the order the colliders first entered the world. Triggers count.
    std::vector<Collider*> OverlapCircleAll(Vec2 center, float radius, LayerMask layerMask = kAllLayers);
    /// The first of OverlapCircleAll, or nullptr.
    Collider* OverlapCircle(Vec2 center, float radius, LayerMask layerMask = kAllLayers);
    /// Every collider on `layerMask` with a shape that holds the point (edges included).
    std::vector<Collider*> OverlapPointAll(Vec2 point, LayerMask layerMask = kAllLayers);
    /// The first of OverlapPointAll, or nullptr.
    Collider* OverlapPoint(Vec2 point, LayerMask layerMask = kAllLayers);

    // ---- running ------------------------------------------------------------------------------
    /// Steps 1 to 5 above; the scene calls it every fixed step.
    void FixedStep(float h) override;
    /// Delivers the contacts still waiting.
    void FrameEnd(float dt) override;
    /// Brings bodies and shapes to their transforms and editor values now (step 2).
    void SyncTransforms();
    /// Delivers the waiting contacts now (steps 1 and 5).
    void DeliverContacts();

    /// Bodies in Box2D (including the own static bodies of colliders without a Rigidbody2D).
    int BodyCount() const;
    /// Contact events recorded and not yet delivered.
    size_t PendingContactCount() const;
    /// Pairs whose begin was delivered and whose end was not.
    size_t TouchingPairCount() const;

  private:
    friend class Collider;
    friend class Rigidbody2D;
    friend class TilemapCollider2D;
    struct Impl;

    void Attach(Collider& c);
    void Detach(Collider& c);
    void Attach(Rigidbody2D& rb);
    /// With keepColliders, the body's colliders that stay active move to another body or their
    /// own; a body torn down with its object leaves them out.
    void Detach(Rigidbody2D& rb, bool keepColliders = true);
    void SetTileBox(TilemapCollider2D& c, CellPos cell, bool present);
    /// The part of SyncTransforms that queries need: positions moved by code.
    void SyncPositions();

    Scene& scene_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
