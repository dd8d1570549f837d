#pragma once
// The remote configuration: chest weights and ranges, a debug switch and two advert switches.
// A newly made record holds the built-in defaults used whenever the server is off or unusable.
#include <vector>

#include "engine/core/Json.h"

struct BMSConfig {
    int FreeChestRangeWeights = 30;
    std::vector<int> FreeChestRange{20, 50};  ///< percent bounds of a free chest's resource reward
    std::vector<int> FreeChestRangeItem{0, 1, 2};
    std::vector<int> FreeChestRangeItemWeights{1, 1, 1};
    int ChestRangeWeights = 30;
    std::vector<int> ChestRange{100, 200};  ///< percent bounds of an advert chest's resource reward
    std::vector<int> ChestRangeItem{0, 1, 2};
    std::vector<int> ChestRangeItemWeights{1, 1, 1};
    int ChestTime = 0;
    /// A resource reward's percentage applies to at most this much of what is held (0: no
    /// ceiling), so a reward never grows the holding with itself.
    int ChestHeldCeiling = 0;
    int Debug = 0;    ///< > 0: advert diagnostics in the log; exactly 1: the settings window's debug button
    int DroneAD = 0;  ///< not 0: free drone upgrades for an advert
    int ADjili = 1;   ///< > 0: free rewards show the video mark
};
TW_JSON_FIELDS(BMSConfig, FreeChestRangeWeights, FreeChestRange, FreeChestRangeItem,
               FreeChestRangeItemWeights, ChestRangeWeights, ChestRange, ChestRangeItem,
               ChestRangeItemWeights, ChestTime, ChestHeldCeiling, Debug, DroneAD, ADjili)
