/*
 * Keeps the record of each unlocked building in memory and turns unlocks, stock changes and drone
 * upgrades into edits of that map, with a notice on a stream where the scene must react. Init
 * reads the record at once and starts two table loads; OnStart fetches the other services and
 * checks the record again, this time against the tables. Per-building edits go through
 * GetBuildingData, whose nullptr for a locked building makes them do nothing. Changes stay in
 * memory until SaveBuildingDatas writes the whole map.
 */
#include "production/services/BuildingServices.h"

#include <algorithm>
#include <climits>

#include "engine/core/Log.h"
#include "framework/GameLookup.h"
#include "production/services/ProductionServices.h"
#include "save/RecordStore.h"
#include "save/SavedValueCheck.h"
#include "save/UserDataServices.h"
#include "tables/ItemServices.h"
#include "tables/TableLoading.h"

namespace {
// GetBuildingConfig returns a reference, so its fallback has to outlive the call. Its empty cost
// lists also make BuildingIsCanUnLock refuse a position outside the table.
const BuildingConfig kNoBuilding{};

UserResourcesType ResourceOf(int type) {
    return static_cast<UserResourcesType>(type);
}
}  // namespace

void BuildingServices::Init() {
    // One for each table load below, whose callback calls CheckAsyncLoadDone once. The record is
    // read directly and is not counted, so only a further asynchronous load changes this number.
    ExpectAsyncLoads(2);
    buildingConfigs.clear();
    // Level rows are appended when they load, so rows left from an earlier Init would double a
    // building's levels.
    buildingLevelConfigDIC.clear();
    // Cleared before the record is read: without an item service, the check made during that read
    // accepts every item ID.
    itemServices = nullptr;
    userDataServices = nullptr;
    LoadBuildingDatas();
    LoadBuildingConfig();
    LoadBuildingLevelConfig();
}

void BuildingServices::OnStart() {
    itemServices = &Game().Service<ItemServices>();
    userDataServices = &Game().Service<UserDataServices>();
    CheckStoredBuildings(&Game().Service<ProductionServices>());
}

// Builds the rules from whatever is loaded so far. A rule whose table is empty restricts nothing,
// which lets the same check run early from LoadBuildingDatas and again from OnStart.
void BuildingServices::CheckStoredBuildings(const ProductionServices* production) {
    // A world without a table (a bare test world) takes what the record says.
    BuildingDataRules rules;
    rules.isBuilding = [this](int id) {
        return buildingConfigs.empty() ||
               std::any_of(buildingConfigs.begin(), buildingConfigs.end(),
                           [id](const BuildingConfig& row) { return row.BuildingID == id; });
    };
    // Gives the number of levels, not the highest index: five rows give 5, for level indices 0 to
    // 4. A building without rows gets INT_MAX, so no upper bound.
    rules.droneLevels = [this](int id) {
        auto it = buildingLevelConfigDIC.find(id);
        return it == buildingLevelConfigDIC.end() ? INT_MAX : static_cast<int>(it->second.size());
    };
    // Three kinds of answer: INT_MAX without a table, -1 for a kind the table lacks, else the
    // row's limit. Raising a negative Limit to 0 keeps it from being mistaken for an unknown kind.
    rules.livestockLimit = [production](int kind) {
        if (!production || production->GetLivestockConfigDIC().empty()) return INT_MAX;
        const auto& kinds = production->GetLivestockConfigDIC();
        auto it = kinds.find(kind);
        return it == kinds.end() ? -1 : std::max(it->second.Limit, 0);
    };
    rules.isItem = [this](int id) {
        return !itemServices || itemServices->itemConfigDIC.empty() ||
               itemServices->itemConfigDIC.count(id) > 0;
    };
    SavedValueCheck check(kBuildingDataKey);
    CheckBuildingData(buildingDataDIC, rules, check);
}

void BuildingServices::LoadBuildingConfig() {
    LoadTable<BuildingConfig>(*Game().Env().assets, "Store_BuildingConfig",
                              [this](std::vector<BuildingConfig> rows) {
                                  buildingConfigs = std::move(rows);
                                  CheckAsyncLoadDone();
                              });
}

void BuildingServices::LoadBuildingLevelConfig() {
    LoadTable<DroneLevelConfig>(*Game().Env().assets, "Store_DroneLevelConfig",
                                [this](std::vector<DroneLevelConfig> rows) {
                                    // A row's place within its building becomes its level index.
                                    // Rows for buildings 0, 0, 1, 0 give building 0 the first,
                                    // second and fourth row as levels 0, 1 and 2.
                                    for (const DroneLevelConfig& row : rows)
                                        buildingLevelConfigDIC[row.BuildingID].push_back(row);
                                    CheckAsyncLoadDone();
                                });
}

void BuildingServices::LoadBuildingDatas() {
    BuildingDataRecord record;
    engine::KeyValueStore& store = *Game().Env().store;
    const RecordLoad outcome = LoadRecord(store, kBuildingDataKey, record);
    buildingDataDIC = std::move(record.buildings);
    // The tables follow in OnStart; what needs none is checked at once.
    if (outcome == RecordLoad::Loaded) CheckStoredBuildings(nullptr);
    // No building answers yet, so this first write stores the map as it is ({} when new).
    if (outcome != RecordLoad::Loaded) SaveBuildingDatas();
}

void BuildingServices::SaveBuildingDatas() {
    // Subscribers run inside this call and may edit buildingDataDIC, for instance through
    // SetAnimalData. The copy below must come after it, or their state would miss this save.
    saving_.OnNext(true);
    BuildingDataRecord record{buildingDataDIC};
    SaveRecord(*Game().Env().store, kBuildingDataKey, record);
}

bool BuildingServices::BuildingIsUnLock(int buildingID) const {
    return buildingDataDIC.count(buildingID) > 0;
}

bool BuildingServices::BuildingIsCanUnLock(int buildingID) const {
    const BuildingConfig& row = GetBuildingConfig(buildingID);
    // Costs that are not listed would count as met in ShortfallOf, so an empty list is refused
    // here first. Before OnStart there are no resources to compare with.
    if (row.BuildingCostType.empty() || !userDataServices) return false;
    return ShortfallOf(row).second <= 0;
}

// {-1, 0} also comes back before OnStart and for a row without costs, so it does not by itself
// mean that the building can be unlocked; BuildingIsCanUnLock decides that.
std::pair<int, int> BuildingServices::UnlockShortfall(int buildingID) const {
    if (!userDataServices) return {-1, 0};
    return ShortfallOf(GetBuildingConfig(buildingID));
}

// Needs userDataServices, which both callers check first. With costs of 100 gold and 50 wood and a
// player holding 120 and 30, gold gives -20 and is passed over, wood gives 20, and the result is
// {1, 20}.
std::pair<int, int> BuildingServices::ShortfallOf(const BuildingConfig& row) const {
    // A row whose two lists differ in length is only read as far as both go.
    const size_t n = std::min(row.BuildingCostType.size(), row.BuildingCost.size());
    for (size_t i = 0; i < n; ++i) {
        const int type = row.BuildingCostType[i];
        const int missing = row.BuildingCost[i] - userDataServices->GetUserResources(ResourceOf(type));
        if (missing > 0) return {type, missing};
    }
    return {-1, 0};
}

void BuildingServices::UnLockBuilding(int buildingID) {
    if (BuildingIsUnLock(buildingID)) {
        engine::Log::Error("该ID建筑已经解锁: " + std::to_string(buildingID));
        return;
    }
    const BuildingConfig& row = GetBuildingConfig(buildingID);
    if (!BuildingIsCanUnLock(buildingID)) return;
    buildingDataDIC.emplace(buildingID, BuildingData{});
    // The same shorter length as in ShortfallOf, so exactly the costs that were compared are
    // charged.
    const size_t n = std::min(row.BuildingCostType.size(), row.BuildingCost.size());
    for (size_t i = 0; i < n; ++i)
        userDataServices->UtilityCurvesResources(-row.BuildingCost[i], ResourceOf(row.BuildingCostType[i]));
    // Publishes the row's own ID, which equals the argument as long as row i of the table
    // describes building i.
    unLocked_.OnNext(row.BuildingID);
}

// The pointer survives the unlocking of other buildings, since map entries do not move, but not
// LoadBuildingDatas, which replaces the whole map.
BuildingData* BuildingServices::GetBuildingData(int buildingID) {
    auto it = buildingDataDIC.find(buildingID);
    return it == buildingDataDIC.end() ? nullptr : &it->second;
}

const BuildingData* BuildingServices::GetBuildingData(int buildingID) const {
    auto it = buildingDataDIC.find(buildingID);
    return it == buildingDataDIC.end() ? nullptr : &it->second;
}

const BuildingConfig& BuildingServices::GetBuildingConfig(int id) const {
    if (id < 0 || static_cast<size_t>(id) >= buildingConfigs.size()) {
        engine::Log::Error("获取配置数据失败 BuildingConfigs 不存在此位置: " + std::to_string(id));
        return kNoBuilding;
    }
    return buildingConfigs[static_cast<size_t>(id)];
}

// Returns a copy, so the caller may keep it. With three rows, level 5 gives the third row and
// level -1 the first.
DroneLevelConfig BuildingServices::GetDroneLevelConfig(int buildingID, int level) const {
    auto it = buildingLevelConfigDIC.find(buildingID);
    if (it == buildingLevelConfigDIC.end() || it->second.empty()) return DroneLevelConfig{};
    const std::vector<DroneLevelConfig>& rows = it->second;
    if (level < 0) return rows.front();
    if (static_cast<size_t>(level) >= rows.size()) return rows.back();
    return rows[static_cast<size_t>(level)];
}

void BuildingServices::AddGoodsToBuilding(int buildingID, int itemID, int count) {
    BuildingData* data = GetBuildingData(buildingID);
    if (count <= 0 || !data) return;
    auto& goods = data->GoodsDatas;
    // Looking for the item first keeps one entry per item: 5 more of an item with a count of 2
    // make 7 in place, while a new item goes to the end.
    auto it = std::find_if(goods.begin(), goods.end(),
                           [&](const BuildingGoodsData& g) { return g.ItemID == itemID; });
    if (it != goods.end())
        it->Count += count;
    else
        goods.push_back(BuildingGoodsData{itemID, count});
}

void BuildingServices::OutBuildingAllGoods(int buildingID) {
    BuildingData* data = GetBuildingData(buildingID);
    if (!data) return;
    // The notice carries its own copy of the stock, so clearing afterwards does not touch what
    // subscribers received. They must not add goods to this building meanwhile, as the clear would
    // remove those too. An empty stock is published as well.
    goodsOut_.OnNext(BuildingGoodsOut{buildingID, data->GoodsDatas});
    data->GoodsDatas.clear();
}

bool BuildingServices::BuildingHasGoods(int buildingID) const {
    const BuildingData* data = GetBuildingData(buildingID);
    return data && !data->GoodsDatas.empty();
}

void BuildingServices::SetAnimalData(int buildingID, const std::vector<LivestockPlace>& animals) {
    BuildingData* data = GetBuildingData(buildingID);
    if (!data) return;
    std::vector<AnimalData> saved;
    saved.reserve(animals.size());
    for (const LivestockPlace& animal : animals)
        saved.push_back(AnimalData{animal.animalID, animal.position.x, animal.position.y});
    data->animalDatas = std::move(saved);
}

// Only changes the level in memory: it takes no gold and writes no record.
void BuildingServices::DroneLevelUp(int buildingID, int type) {
    BuildingData* data = GetBuildingData(buildingID);
    if (!data) return;
    if (type == 1)
        ++data->DroneCountLevel;
    else if (type == 0)
        ++data->DroneSpeedLevel;
    // Sent after the change, so a subscriber that reads the record sees the new level.
    levelUp_.OnNext(buildingID);
}

bool BuildingServices::DronePropertyIsMaxLevel(int buildingID, int level) const {
    auto it = buildingLevelConfigDIC.find(buildingID);
    if (it == buildingLevelConfigDIC.end() || it->second.empty()) return false;
    // Level counts from 1 and the argument from 0: a last row with Level 5 makes index 4 the
    // highest. This agrees with the clamping in GetDroneLevelConfig while a building's rows are
    // numbered 1 to n without gaps.
    return level >= it->second.back().Level - 1;
}
