#pragma once
// One row of "Store_FishingConfig": the drop tables of a fishing spot kind, one per catch band.
#include <vector>

#include "engine/core/Json.h"

struct FishingConfig {
    int ID = 0;               ///< a fishing spot's pointID selects its row
    std::vector<int> DropID;  ///< mirrored on loading: d0..dn-1 becomes d0..dn-1, dn-2..d0
};
TW_JSON_FIELDS(FishingConfig, ID, DropID)
