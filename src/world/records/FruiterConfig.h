#pragma once
// One row of "Store_FruiterConfig": a kind of fruit tree.
#include "engine/core/Json.h"

struct FruiterConfig {
    int ID = 0;          ///< a fruit tree's fruiterID selects its row
    int DropID = 0;      ///< drop table rolled when a full tree is shaken empty
    int Count = 0;       ///< fruit a full tree holds
    float Interval = 0;  ///< seconds to grow one fruit back
};
TW_JSON_FIELDS(FruiterConfig, ID, DropID, Count, Interval)
