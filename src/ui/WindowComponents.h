#pragma once
// Registers the loading screen, the toast, the HUD with its item bar and stick hint, and every
// window (the side-activity windows through RegisterSideActivityWindows), each with the reader of
// its editor values.
namespace engine {
class ComponentRegistry;
}

void RegisterWindowComponents(engine::ComponentRegistry& registry);
