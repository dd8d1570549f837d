#pragma once
// The map's save record "MapData": the open islands and the fruit left on each fruit tree.
#include <vector>

#include "engine/core/Json.h"

/// Fruit on one fruit tree when the record was last saved.
struct MapFruiterData {
    int id = 0;          ///< the fruit tree's ID
    int fruitCount = 0;  ///< fruit on it when saved
};
TW_JSON_FIELDS(MapFruiterData, id, fruitCount)

struct MapData {
    std::vector<int> unlockMapChunks{0};  ///< mapID of every open island; island 0 is open in every game
    std::vector<MapFruiterData> mapFruiterDatas;
};
TW_JSON_FIELDS(MapData, unlockMapChunks, mapFruiterDatas)
