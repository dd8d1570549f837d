#pragma once
// Position, rotation and scale of a scene object relative to its parent; the world values derive.
#include "engine/core/Math.h"

namespace engine {

class SceneObject;

class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        MarkChanged();
    }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        MarkChanged();
    }
    /// Rotation about the view axis, in degrees, counter-clockwise.
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) {
        localRotation_ = degrees;
        MarkChanged();
    }

    /// World position: the parent's transform applied to the local position.
    Vec3 Position() const;
    /// Moves the object so that its world position becomes `p`.
    void SetPosition(Vec3 p);
    Vec2 Position2D() const { return Position().xy(); }
    /// World scale: the product of the scales up the parent chain.
    Vec3 LossyScale() const;
    float Rotation() const;

    /// A point given in this object's local space, in world space.
    Vec3 TransformPoint(Vec3 local) const;
    /// A world point in this object's local space.
    Vec3 InverseTransformPoint(Vec3 world) const;

    /// Tells the scene that the object moved (every setter does; so does a change of parent).
    void MarkChanged();

  private:
    friend class Scene;
    friend class SceneObject;
    SceneObject& owner_;
    Vec3 localPosition_{};
    Vec3 localScale_{1, 1, 1};
    float localRotation_ = 0;
    bool listedAsMoved_ = false;  // in the scene's list of moved objects
};

}  // namespace engine
