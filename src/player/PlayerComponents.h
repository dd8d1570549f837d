#pragma once
// Registers the player's and the camera's component types with the readers of their editor
// values: Player, PlayerManager, GameManager, BasicCameraFollow, MiniMapCamera.
namespace engine {
class ComponentRegistry;
}

void RegisterPlayerComponents(engine::ComponentRegistry& registry);
