#pragma once
// Registers the player's and the camera's component types with the readers of their editor
// values: Player, PlayerManager, GameManager, BasicCameraFollow, MiniMapCamera, and the HUD's
// JoystickRoot and UIPointerHandler.
namespace engine {
class ComponentRegistry;
}

void RegisterPlayerComponents(engine::ComponentRegistry& registry);
