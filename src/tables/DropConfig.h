#pragma once
// One row of "Store_DropConfig": a weighted list of what a tree, plot, animal or task gives.
#include <vector>

#include "engine/core/Json.h"

struct DropConfig {
    int ID = 0;
    std::vector<int> DropItem;    ///< item ID of each entry
    std::vector<int> DropWeight;  ///< weight of each entry
    std::vector<int> DropCount;   ///< units each entry gives
    int TotalWeight = 0;          ///< raised by the sum of DropWeight when the table loads
};
TW_JSON_FIELDS(DropConfig, ID, DropItem, DropWeight, DropCount, (TotalWeight, "TotaleWeight"))
