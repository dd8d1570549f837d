/*
 * Loads the crop, crop sprite and livestock tables and the crop pictures, and holds the plots'
 * saved state. Init reads the record at once and starts four loads, each reporting when its data
 * is stored. Row lookups by ID log an error and return a shared empty row on a miss, so callers
 * get a valid reference either way. The plot setters change memory only; SaveProductionDatas
 * writes the record.
 */
#include "production/services/ProductionServices.h"

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/GameLookup.h"
#include "save/RecordStore.h"
#include "save/SavedValueCheck.h"
#include "tables/TableLoading.h"

namespace {
// Returned by reference when an ID is missing, so they live as long as the program. A missing crop
// then has a Period of 0 and a missing sprite row an empty prefix.
const ProductionConfig kNoProduction{};
const ProductionSpriteConfig kNoProductionSprite{};
const LivestockConfig kNoLivestock{};

/// Writes `value` at `index`, first padding the array with `fill` up to index - 1.
template <typename T>
void SetPadded(std::vector<T>& values, int index, T value, T fill) {
    if (index < 0) return;
    const size_t i = static_cast<size_t>(index);
    if (i < values.size()) {
        values[i] = value;
        return;
    }
    // Fills the gap, then appends the value at its own index. With 10 entries and index 12,
    // entries 10 and 11 get `fill`, the value lands at 12 and the size becomes 13.
    values.resize(i, fill);
    values.push_back(value);
}

// The callback holds `dic` by reference, so the map must still exist when the load finishes; the
// callers pass members of the service. `done` runs after the rows are stored, so a load counts as
// finished only once its rows can be found.
template <typename Row>
void LoadById(std::map<int, Row>& dic, const std::string& key, std::function<void()> done) {
    engine::AssetStore& assets = *Game().Env().assets;
    LoadTable<Row>(assets, key, [&dic, key, path = assets.PathForKey(key), done](std::vector<Row> rows) {
        StoreRowsById(dic, std::move(rows), key, path, [](const Row& r) { return r.ID; });
        done();
    });
}
}  // namespace

void ProductionServices::Init() {
    // The picture set and the three tables; the record is read directly and is not counted.
    ExpectAsyncLoads(4);
    productionConfigDIC.clear();
    productionSpriteConfigDIC.clear();
    livestockConfigDIC.clear();
    // A name left from an earlier Init would be taken for a duplicate, logged, and keep its old
    // picture.
    productionSpriteDIC.clear();
    LoadProductionDatas();
    LoadProductionSpriteAssets();
    LoadProductionConfig();
    LoadProductionSpriteConfig();
    LoadLivestockConfig();
}

void ProductionServices::LoadProductionDatas() {
    // Starts from the defaults, ten empty plots at stage 0, before the stored values are read.
    productionData = ProductionData{};
    engine::KeyValueStore& store = *Game().Env().store;
    // Any outcome but Loaded writes the record at once and skips the check, which is meant for
    // stored values.
    if (LoadRecord(store, kProductionDataKey, productionData) != RecordLoad::Loaded) {
        SaveProductionDatas();
        return;
    }
    SavedValueCheck check(kProductionDataKey);
    CheckProductionData(productionData, kMaxPlots, check);
}

void ProductionServices::SaveProductionDatas() {
    SaveRecord(*Game().Env().store, kProductionDataKey, productionData);
}

void ProductionServices::LoadProductionSpriteAssets() {
    Game().Env().assets->LoadPictureSet("ProductionSpriteAssets", [this](const engine::PictureSetAsset& set) {
        for (const engine::PictureEntry& picture : set.pictures) {
            // The first picture of a name wins; later ones are logged and skipped.
            if (productionSpriteDIC.count(picture.name)) {
                engine::Log::Error("Item精灵存在重复ID: " + picture.name);
                continue;
            }
            productionSpriteDIC.emplace(picture.name, picture);
        }
        // Reported once for the whole set, after the loop, to match the single load counted in
        // Init.
        CheckAsyncLoadDone();
    });
}

void ProductionServices::LoadProductionConfig() {
    LoadById(productionConfigDIC, "Store_ProductionConfig", [this] { CheckAsyncLoadDone(); });
}

void ProductionServices::LoadProductionSpriteConfig() {
    LoadById(productionSpriteConfigDIC, "Store_ProductionSpriteConfig", [this] { CheckAsyncLoadDone(); });
}

void ProductionServices::LoadLivestockConfig() {
    LoadById(livestockConfigDIC, "Store_LivestockConfig", [this] { CheckAsyncLoadDone(); });
}

// A plot beyond the array reads as stage 0, the same value SetFarmStage pads with. Storing plot 12
// therefore does not change what plots 10 and 11 report.
int ProductionServices::GetFarmStage(int farmID) const {
    const auto& stages = productionData.farmStages;
    if (farmID < 0 || static_cast<size_t>(farmID) >= stages.size()) return 0;
    return stages[static_cast<size_t>(farmID)];
}

void ProductionServices::SetFarmStage(int farmID, int value) {
    SetPadded(productionData.farmStages, farmID, value, 0);
}

// A plot the record does not cover reads as empty, matching the padding in SetFarmIsClearings. The
// default and the padding must stay the same.
bool ProductionServices::GetFarmIsClearings(int farmID) const {
    const auto& flags = productionData.farmIsClearings;
    if (farmID < 0 || static_cast<size_t>(farmID) >= flags.size()) return true;
    return flags[static_cast<size_t>(farmID)];
}

void ProductionServices::SetFarmIsClearings(int farmID, bool value) {
    SetPadded(productionData.farmIsClearings, farmID, value, true);
}

// The reference points into the map and holds until Init clears it; a caller that keeps the row
// longer needs a copy.
const ProductionConfig& ProductionServices::GetProductionConfig(int productionID) const {
    auto it = productionConfigDIC.find(productionID);
    if (it == productionConfigDIC.end()) {
        engine::Log::Error("获取配置数据失败 ProductionConfigs 不存在此字段: " +
                           std::to_string(productionID));
        return kNoProduction;
    }
    return it->second;
}

const ProductionSpriteConfig& ProductionServices::GetProductionSpriteConfig(int productionID) const {
    auto it = productionSpriteConfigDIC.find(productionID);
    if (it == productionSpriteConfigDIC.end()) {
        engine::Log::Error("获取配置数据失败 ProductionSpriteConfigs 不存在此字段: " +
                           std::to_string(productionID));
        return kNoProductionSprite;
    }
    return it->second;
}

// Prefix "wheat" and stage 3 give "wheat_3". An unknown crop logs an error and gives "_3".
std::string ProductionServices::GetProductionSpriteName(int productionID, int stage) const {
    return GetProductionSpriteConfig(productionID).SpritePrefix + "_" + std::to_string(stage);
}

const engine::PictureEntry* ProductionServices::GetProductionSprite(int productionID, int stage) const {
    return FindProductionSprite(GetProductionSpriteName(productionID, stage));
}

// A missing picture gives nullptr without an error, unlike the row lookups, so callers must test
// the result. The pointer holds until Init clears the map.
const engine::PictureEntry* ProductionServices::FindProductionSprite(const std::string& name) const {
    auto it = productionSpriteDIC.find(name);
    return it == productionSpriteDIC.end() ? nullptr : &it->second;
}

// A miss yields a row of zeros, so its Limit and CollectCoolDown are both 0.
const LivestockConfig& ProductionServices::GetLivestockConfig(int livestockID) const {
    auto it = livestockConfigDIC.find(livestockID);
    if (it == livestockConfigDIC.end()) {
        engine::Log::Error("获取配置数据失败 LivestockConfigs 不存在此字段: " + std::to_string(livestockID));
        return kNoLivestock;
    }
    return it->second;
}

// Fills both maps with the same kinds, so each kind in the table has a limit and a count: a row
// with Limit 4 gives 4 and 0. Old entries go first, so without services both maps end up empty.
void ResetLivestockCounts(const ProductionServices* services, std::map<int, int>& limits,
                          std::map<int, int>& counts) {
    limits.clear();
    counts.clear();
    if (!services) return;
    for (const auto& [id, row] : services->GetLivestockConfigDIC()) {
        limits[id] = row.Limit;
        counts[id] = 0;
    }
}
