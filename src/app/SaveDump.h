#pragma once
// The stored records as one JSON object, for --dump-saves and tests.
#include <string>

namespace engine {
class KeyValueStore;
}

/// {"UserDatas": …, "MapData": …, "BuildingData": …, "ProductionData": …} with each stored record
/// parsed (null when absent; the raw text as a string when it is not JSON).
std::string DumpSaves(engine::KeyValueStore& store);
