#pragma once
// One row of "Store_LivestockConfig": a kind of animal, pasture livestock and wild animals alike.
#include "engine/core/Json.h"

struct LivestockConfig {
    int ID = 0;               ///< animal kind; equals the animalID of its prototypes
    int DropID = 0;           ///< drop table rolled once when an animal starts: what it yields
    int CollectCoolDown = 0;  ///< livestock: seconds until it can be collected again
    int Limit = 0;            ///< most animals of this kind at once (per pasture for livestock)
};
TW_JSON_FIELDS(LivestockConfig, ID, DropID, CollectCoolDown, Limit)
