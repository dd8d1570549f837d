/*
 * Ties the component names used in the level to their classes and, for NPC, says which named value
 * fills which field.
 */
#include "tasks/TaskComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/TemplateLoader.h"
#include "engine/motion/PathFollower.h"
#include "engine/render/AnimStateMachine.h"
#include "tasks/NPC.h"
#include "tasks/NpcManager.h"

void RegisterTaskComponents(engine::ComponentRegistry& registry) {
    registry.Register<NpcManager>("NpcManager");
    // The strings are the level's keys: renaming a C++ field is harmless, renaming a key breaks
    // the match.
    registry.Register<NPC>("NPC", [](NPC& c, engine::FieldReader& f) {
        f.Read("ID", c.ID);
        f.ReadRef("root", c.root);
        f.ReadRef("anim", c.anim);
        f.ReadRef("path", c.path);
        f.ReadRef("talkFrame", c.talkFrame);
        f.ReadRef("acceptTaskObject", c.acceptTaskObject);
        f.ReadRef("commitTaskObject", c.commitTaskObject);
    });
}
