#pragma once
// The farm plots' save record "ProductionData": per plot (index = areaID) whether it is empty and
// its growth stage.
#include <vector>

#include "engine/core/Json.h"

/// A 2D position as the record writes it.
struct ProductionPoint {
    float x = 0;
    float y = 0;
};
TW_JSON_FIELDS(ProductionPoint, x, y)

struct ProductionData {
    /// Plots a new record covers.
    static constexpr int kDefaultPlots = 10;

    std::vector<bool> farmIsClearings =
        std::vector<bool>(kDefaultPlots, true);                        ///< true while the plot is empty
    std::vector<int> farmStages = std::vector<int>(kDefaultPlots, 0);  ///< growth stage, 0 when empty
    std::vector<int> pastureBiologicalID;                     ///< always written empty; nothing reads it
    std::vector<ProductionPoint> pastureBiologicalPositions;  ///< always written empty; nothing reads it
};
TW_JSON_FIELDS(ProductionData, farmIsClearings, farmStages, pastureBiologicalID, pastureBiologicalPositions)
