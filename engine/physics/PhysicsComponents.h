#pragma once
// Registers the physics components with their template field readers:
//   Rigidbody2D        "bodyType" ("Dynamic" | "Kinematic" | "Static", or 0 | 1 | 2), "velocity" [x, y],
//                      "freezeRotation", "mass", "linearDamping"
//   BoxCollider2D      "size" [w, h], "offset" [x, y], "isTrigger", "layerMask"
//   CircleCollider2D   "radius", "offset" [x, y], "isTrigger", "layerMask"
//   TilemapCollider2D  "offset" [x, y], "isTrigger", "layerMask" (needs a TileMap on its object)
// "layerMask" is a number (bit n = layer n; -1 = every layer) or a list of layer numbers [8, 10].
namespace engine {
class ComponentRegistry;
void RegisterPhysicsComponents(ComponentRegistry& registry);
}  // namespace engine
