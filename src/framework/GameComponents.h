#pragma once
// Registers every game component type that templates and window layouts may name (the windows,
// the joystick, the pointer adapter, the language labels, the loading screen), each with the
// reader of its editor values. The engine's own types come from RegisterEngineComponents.
namespace engine {
class ComponentRegistry;
}

void RegisterGameComponents(engine::ComponentRegistry& registry);
