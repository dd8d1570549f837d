#pragma once
// The walking paths of the script driver and the autoplayer, and whether the next-goal line can
// send the player somewhere: A* over a fine grid around whatever
// blocks the player's feet, smoothed to the corners that matter.
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class SceneObject;
}

class Player;

class PathFinder {
  public:
    /// How close a walk must come to its goal.
    static constexpr float kArriveDistance = 0.5f;
    /// How far `p` is from the nearest active collider of an object or its children (infinity
    /// without any).
    static float DistanceToColliders(const engine::SceneObject& o, engine::Vec2 p);
    /// A path may end this close to the goal's colliders: there the player's trigger touches them.
    static constexpr float kTouchReach = 0.3f;
    /// A walkable path from `from` to `to` for the player (A* over half-cells, around everything
    /// that blocks its feet); the last point is `to`, or where `to` is reached beside it when the
    /// feet do not fit at `to` (a goal inside a wall). Empty when no path was found.
    static std::vector<engine::Vec2> FindPath(const Player& player, engine::Vec2 from, engine::Vec2 to,
                                              const engine::SceneObject* goalObject);
};
