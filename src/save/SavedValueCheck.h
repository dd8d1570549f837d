#pragma once
// Range checks on saved values. A record is read whole by its reader; these checks then bring
// every member back into the range the game can live with, one error per value that was out
// (naming the record's key, the member and the value), and keep the rest of the record.
//
// The rules: amounts are 0 .. the integer maximum (a number past the range never wraps, see
// ClampNumbersToInt), counts 0 .. kMaxSavedCount; levels clamp to their tables; an index outside its list
// becomes 0; unknown IDs are dropped; a backpack slot with an unknown item or a count of 0 or less is empty.
#include <climits>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "save/UserData.h"

/// The most units a saved count (a backpack slot, a prop, a building's stock, a tree's fruit) is
/// read as: far above anything play reaches and every pasture's livestock limit, and low enough
/// that a count times any price stays far inside the integer range.
constexpr int kMaxSavedCount = 10'000'000;

struct ItemConfig;
struct BuildingData;
struct MapData;
struct ProductionData;

class SavedValueCheck {
  public:
    explicit SavedValueCheck(std::string recordKey) : key_(std::move(recordKey)) {}

    /// `value` brought into lo .. hi; one error when it was outside.
    int Clamp(int value, int lo, int hi, const std::string& member);
    /// Logs one error: record, member, the value as read (may be empty) and what became of it.
    void Report(const std::string& member, const std::string& value, const std::string& outcome);
    /// Errors logged so far.
    int Errors() const { return errors_; }

  private:
    std::string key_;
    int errors_ = 0;
};

/// Replaces every number of `j` outside the integer range by the nearest integer limit, one error
/// each (a JSON path as the member): the readers then convert without wrapping.
void ClampNumbersToInt(engine::Json& j, SavedValueCheck& check, const std::string& path = "");

/// What the player's record is checked against (from the item table and the common settings).
struct UserDataRules {
    std::function<const ItemConfig*(int)> item;  ///< nullptr: no such item; unset: not checked
    int maxPackerLevel = 0;                      ///< upgrades in the table
    int maxSlots = 0;                            ///< slots after every upgrade; 0: not checked
    int guideSteps = GuideStep::kCount;
    int maxTasks = 3;  ///< tasks held at once
};
void CheckUserData(UserData& data, const UserDataRules& rules, SavedValueCheck& check);
/// Island IDs of the player's record against the level's islands (island 0 always exists).
void CheckUserIslands(UserData& data, const std::function<bool(int)>& isIsland, SavedValueCheck& check);

/// Livestock of one kind a stored pasture may hold: far above any kind's limit, since a content
/// update may lower a limit and the player's animals are kept, yet low enough to turn away a
/// damaged record of thousands.
constexpr int kLivestockCeiling = 100;

/// What the buildings' record is checked against.
struct BuildingDataRules {
    std::function<bool(int)> isBuilding;
    std::function<int(int)> droneLevels;     ///< level rows of a building (INT_MAX: not known)
    std::function<int(int)> livestockLimit;  ///< a kind's breeding limit; -1 for an unknown kind
    std::function<bool(int)> isItem;
};
void CheckBuildingData(std::map<int, BuildingData>& buildings, const BuildingDataRules& rules,
                       SavedValueCheck& check);

/// Open islands against the level's; island 0 stays open.
void CheckMapData(MapData& data, const std::function<bool(int)>& isIsland, SavedValueCheck& check);

/// Plot stages are 0 or more; no list covers more than `maxPlots` plots.
void CheckProductionData(ProductionData& data, int maxPlots, SavedValueCheck& check);
