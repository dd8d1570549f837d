#pragma once
// One kind of random chest, built from the remote configuration at start.
#include <vector>

struct ChestData {
    int type = 0;                   ///< 0: the reward spills on the ground; otherwise the reward window opens
    int weights = 0;                ///< chance weight of this kind, out of 100
    std::vector<int> mathRange;     ///< lowest and highest percentage of a resource reward, both inclusive
    std::vector<int> values;        ///< item IDs the chest may hold
    std::vector<int> valueWeights;  ///< chance weight of each entry of values
    int valueTotalWeights = 0;      ///< sum of valueWeights
    int existTime = 0;              ///< lifetime in seconds
    int heldCeiling = 0;  ///< a resource reward's percentage applies to at most this much held (0: all)
};
