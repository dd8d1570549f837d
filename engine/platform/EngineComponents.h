#pragma once
// Registers every movement, drawing and widget component type of the platform layer, so that templates
// and window layouts can name them.
namespace engine {
class ComponentRegistry;
void RegisterEngineComponents(ComponentRegistry& registry);
}  // namespace engine
