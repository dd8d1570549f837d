#pragma once
// Registers every game component type that templates and window layouts may name: each
// subsystem's own (world, player, production, tasks, the windows) and the language labels, each
// with the reader of its editor values. The engine's own types come from RegisterEngineComponents.
namespace engine {
class ComponentRegistry;
}

void RegisterGameComponents(engine::ComponentRegistry& registry);
