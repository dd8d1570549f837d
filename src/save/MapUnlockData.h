#pragma once
// Gold still owed on one island after the last delivery at its link point (0 or below once paid).
#include "engine/core/Json.h"

struct MapUnlockData {
    int mapID = 0;
    int cost = 0;
};
TW_JSON_FIELDS(MapUnlockData, mapID, cost)
