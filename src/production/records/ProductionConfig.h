#pragma once
// One row of "Store_ProductionConfig": a crop, its yield and its growth time.
#include "engine/core/Json.h"

struct ProductionConfig {
    int ID = 0;          ///< crop ID; a plot's productionID names it
    int LanguageID = 0;  ///< text key of the crop's name
    int DropID = 0;      ///< drop table deciding the harvested item and its count
    int Period = 0;  ///< seconds from stage 0 to ripe; each stage lasts Period / (stages - 1), whole seconds
};
TW_JSON_FIELDS(ProductionConfig, ID, LanguageID, DropID, Period)
