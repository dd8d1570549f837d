#pragma once
// Registers the components the level names for the task characters, with their editor values:
//   NpcManager   no fields (it starts the NPCs among its direct children)
//   NPC          "ID", "root" (ref), "anim" (ref to an AnimStateMachine), "path" (ref to a
//                PathFollower; default: the one on its own object), "talkFrame",
//                "acceptTaskObject", "commitTaskObject" (refs)
namespace engine {
class ComponentRegistry;
}

void RegisterTaskComponents(engine::ComponentRegistry& registry);
