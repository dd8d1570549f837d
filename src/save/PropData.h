#pragma once
// A prop counter: how many of a consumable special item the player owns.
#include "engine/core/Json.h"

struct PropData {
    int ID = 0;  ///< the prop's item ID
    int count = 0;
};
TW_JSON_FIELDS(PropData, ID, count)
