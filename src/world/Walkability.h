#pragma once
// Where a body's feet can stand. The feet are the body's solid collider (the first one that is
// not a trigger); they are stopped by the solid colliders of the layers they meet (the blocking
// cells of the map on layer 4: water by the shore, closed bridge decks, buildings, fences; and
// the bases of trees and stones). The body's own collider, moving bodies (animals step aside)
// and one object left out on purpose (the goal of a walk, the source of a drop) never count.
// The player's step check, the walks of scripts and the autoplayer, and where drops land all
// ask this one question.
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class PhysicsWorld;
class SceneObject;
}  // namespace engine

class Walkability {
  public:
    /// A little room that walks keep from what blocks, so that a path keeps clear of the corners
    /// the body would catch on (and a drop never lands where only a grazing walk reaches it).
    static constexpr float kPlanningMargin = 0.05f;
    /// The radius of feet that are no solid circle.
    static constexpr float kDefaultFeetRadius = 0.2f;

    /// For the feet of `body`, `margin` wider than they are; `leaveOut` (and its children) never
    /// blocks. A body without feet, or a scene without physics, blocks nowhere.
    Walkability(const engine::SceneObject& body, float margin, const engine::SceneObject* leaveOut = nullptr);

    /// Whether the feet fit with the body standing at `position`.
    bool Free(engine::Vec2 position) const;
    /// Whether the body walks straight from `a` to `b` without being stopped (tested every 0.1).
    bool Clear(engine::Vec2 a, engine::Vec2 b) const;
    /// The radius of the feet (without the margin).
    float FeetRadius() const { return feetRadius_; }
    /// Whether the body has feet in a physics world: without, every point is free.
    bool HasFeet() const { return world_ != nullptr; }

  private:
    const engine::SceneObject& body_;
    const engine::SceneObject* leaveOut_;
    engine::PhysicsWorld* world_ = nullptr;
    engine::LayerMask mask_ = 0;
    engine::LayerMask layerBit_ = 0;
    engine::Vec2 feetOffset_;
    float feetRadius_ = kDefaultFeetRadius;
    float radius_ = kDefaultFeetRadius;
};
