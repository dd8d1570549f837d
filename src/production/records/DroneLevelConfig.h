#pragma once
// One row of "Store_DroneLevelConfig": a building's drones at one level. A building's rows, in file
// order, are its levels: level index L is the L-th row.
#include "engine/core/Json.h"

struct DroneLevelConfig {
    int BuildingID = 0;
    int Level = 0;              ///< counted from 1; only the last row's is read (highest index = Level - 1)
    int SpeedCost = 0;          ///< gold to raise the speed level from this row to the next
    int CountCost = 0;          ///< gold to raise the count level from this row to the next
    float DroneMoveSpeed = 0;   ///< world units per second at this speed level
    int DroneCount = 0;         ///< most drones out at once at this count level
    float CollectDuration = 0;  ///< seconds a drone hovers before it acts (from the count-level row)
};
TW_JSON_FIELDS(DroneLevelConfig, BuildingID, Level, SpeedCost, CountCost, DroneMoveSpeed, DroneCount,
               (CollectDuration, "CollectDurction"))
