#pragma once
// One row of "Store_ResourceConfig": a kind of tree or stone in the world.
#include "engine/core/Json.h"

struct ResourceConfig {
    int ID = 0;
    int Type = 0;
    int LanguageID = 0;
    int Endurance = 0;  ///< hit points; each stroke takes the player's power off
    int Drop = 0;       ///< drop table rolled when it appears and when it breaks
};
TW_JSON_FIELDS(ResourceConfig, ID, Type, LanguageID, Endurance, Drop)
