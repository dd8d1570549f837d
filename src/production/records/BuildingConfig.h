#pragma once
// One row of "Store_BuildingConfig": a production building's unlock cost and crop slots. The table
// is held as a list: row i is building i.
#include <vector>

#include "engine/core/Json.h"

struct BuildingConfig {
    int BuildingID = 0;  ///< equals the row's position in the table
    std::vector<int>
        BuildingCostType;  ///< resource type of each unlock cost (0 gold, 1 wood, 2 stone, in that order)
    std::vector<int> BuildingCost;  ///< amount of each unlock cost, parallel to BuildingCostType
    std::vector<int> ProductLevel;  ///< per crop slot: the drone speed level that unlocks it
};
TW_JSON_FIELDS(BuildingConfig, BuildingID, (BuildingCostType, "BuildingCostTpye"), BuildingCost, ProductLevel)
