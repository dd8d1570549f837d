#pragma once
// The buildings' save record "BuildingData": one JSON object whose member names are building IDs
// in decimal and whose values are BuildingData. A building is unlocked exactly when it has one.
#include <charconv>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Json.h"

/// One stock entry: at most one per item, in the order the items first arrived.
struct BuildingGoodsData {
    int ItemID = 0;
    int Count = 0;
};
TW_JSON_FIELDS(BuildingGoodsData, ItemID, Count)

/// A pasture's livestock at the last save.
struct AnimalData {
    int animalID = 0;  ///< livestock kind
    float positionX = 0;
    float positionY = 0;
};
TW_JSON_FIELDS(AnimalData, animalID, positionX, positionY)

struct BuildingData {
    int DroneSpeedLevel = 0;    ///< 0-based
    int DroneCountLevel = 0;    ///< 0-based
    int DroneCollectLevel = 0;  ///< written and read back, always 0
    std::vector<BuildingGoodsData> GoodsDatas;
    std::vector<AnimalData> animalDatas;  ///< stays empty for farms
};
TW_JSON_FIELDS(BuildingData, DroneSpeedLevel, DroneCountLevel, DroneCollectLevel, GoodsDatas, animalDatas)

/// The whole record, for reading and writing it in one piece.
struct BuildingDataRecord {
    std::map<int, BuildingData> buildings;
};

template <typename BasicJsonType,
          nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>
inline void to_json(BasicJsonType& j, const BuildingDataRecord& record) {
    j = BasicJsonType::object();
    for (const auto& [id, data] : record.buildings) j[std::to_string(id)] = data;
}

/// A member name that is not a whole decimal number is refused; the record reader then drops that
/// building alone.
template <typename BasicJsonType,
          nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>
inline void from_json(const BasicJsonType& j, BuildingDataRecord& record) {
    if (!j.is_object())
        throw nlohmann::detail::type_error::create(302, "expected an object of buildings", &j);
    record.buildings.clear();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& name = it.key();
        int id = 0;
        const char* end = name.data() + name.size();
        auto [ptr, ec] = std::from_chars(name.data(), end, id);
        if (name.empty() || ec != std::errc() || ptr != end)
            throw nlohmann::detail::type_error::create(
                302, "building ID '" + name + "' is not a decimal number", &j);
        record.buildings.emplace(id, it.value().template get<BuildingData>());
    }
}
