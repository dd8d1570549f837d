#pragma once
// One row of "Store_ProductionSpriteConfig": how a crop is drawn at each growth stage.
#include <string>
#include <vector>

#include "engine/core/Json.h"

struct ProductionSpriteConfig {
    int ID = 0;                ///< the production row it draws
    std::vector<int> Stage;    ///< sorting order of the crop sprites per stage; entries - 1 is the ripe stage
    std::string SpritePrefix;  ///< the stage-s sprite is named SpritePrefix + "_" + s
};
TW_JSON_FIELDS(ProductionSpriteConfig, ID, Stage, SpritePrefix)
