#pragma once
// Registers every world component type (pools, trees and stones, drops, chests, fruit, animals,
// the map with its link points, clouds and small helpers) with the readers of their editor
// values, so that templates and the level can name them.
namespace engine {
class ComponentRegistry;
class FieldReader;
}  // namespace engine
class BaseAnimal;

void RegisterWorldComponents(engine::ComponentRegistry& registry);

/// The editor values every animal shares (for the animal kinds registered elsewhere).
void ReadBaseAnimalFields(BaseAnimal& animal, engine::FieldReader& fields);
