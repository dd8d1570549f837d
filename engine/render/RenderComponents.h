#pragma once
// Registers the drawing components with their JSON field readers.
namespace engine {
class ComponentRegistry;
/// Camera, SpriteRenderer, SortingGroup, TileMap, WorldText, AnimStateMachine, ClipPlayer,
/// ParticleEmitter.
void RegisterRenderComponents(ComponentRegistry& registry);
}  // namespace engine
