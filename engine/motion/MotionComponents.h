#pragma once
// Registers the movement components of the platform layer, with their editor values:
//   PathFollower   "waypoints" (list of refs), "points" (list of [x, y] in world units), "speed",
//                  "waitTime", "loopType" ("Once", "Loop", "PingPong"), "playOnStart"
namespace engine {
class ComponentRegistry;
void RegisterMotionComponents(ComponentRegistry& registry);
}  // namespace engine
