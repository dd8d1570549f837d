#pragma once
// The single row of "Store_Common": game-wide tuning values.
#include <vector>

#include "engine/core/Json.h"

struct Common {
    int Common_0 = 0;  ///< seconds between spawning passes for trees and stones
    int Common_1 = 0;  ///< percent chance a tree/stone point spawns in a pass
    int Common_2 = 0;
    std::vector<int> Knapsack;  ///< gold cost of each backpack upgrade, by current level
    int BackpackGrid = 0;       ///< slots each backpack upgrade adds
    int NeutralInterval = 0;    ///< seconds between spawning passes for wild animals
    int NeutralWeight = 0;      ///< percent chance a wild-animal point spawns in a pass
    float FishSpeed = 0;        ///< fishing-bar marker speed, canvas units per second
    int ChestResource = 0;      ///< base added to the held amount when a chest reward is computed
};
TW_JSON_FIELDS(Common, Common_0, Common_1, Common_2, Knapsack, BackpackGrid, NeutralInterval, NeutralWeight,
               FishSpeed, ChestResource)
