#pragma once
// One row of "Store_NpcConfig": a task character's name, portrait and idle lines.
#include <string>
#include <vector>

#include "engine/core/Json.h"

struct NpcConfig {
    int ID = 0;            ///< equals the scene character's ID and the Accept_npc / Commit_npc of its tasks
    int NameLanguage = 0;  ///< numeric text key of the character's name
    int Model = 0;         ///< portrait number ("Npc_<Model>" in "NpcImageAssets")
    std::vector<std::string> DialogueLanguage;  ///< text keys said when there is no task business
};
TW_JSON_FIELDS(NpcConfig, ID, NameLanguage, Model, DialogueLanguage)
