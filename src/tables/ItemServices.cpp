/*
 * Loads the item, drop and resource tables and the item pictures into maps, then answers lookups
 * from them. Init starts four loads; their callbacks fill one map apiece and report to the base
 * class, so lookups find nothing until the data has arrived. A drop roll runs from the table's row
 * through a random number to RollDropTable, and the chosen item ID is then looked up in the item
 * map. Failed lookups log an error and give an empty row or null, so callers carry on.
 */
#include "tables/ItemServices.h"

#include <algorithm>
#include <numeric>

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "framework/GameLookup.h"
#include "tables/TableLoading.h"

namespace {
// The getters return references, so the row given for a missing ID has to outlive the call; a
// local one would dangle.
const ItemConfig kEmptyItem{};
const DropConfig kEmptyDrop{};
const ResourceConfig kEmptyResource{};

/// Entries the roll may walk: the three arrays are parallel, but a row with uneven arrays must
/// never make the walk read past the shortest one.
size_t EntryCount(const DropConfig& d) {
    return std::min({d.DropItem.size(), d.DropWeight.size(), d.DropCount.size()});
}
}  // namespace

DropRoll RollDropTable(const DropConfig& drop, int roll) {
    DropRoll result;
    int sum = 0;
    const size_t n = EntryCount(drop);
    for (size_t i = 0; i < n; ++i) {
        // With weights 30 and 70 the sum runs 30, then 100: rolls 0 to 30 pick entry 0, rolls 31
        // to 99 pick entry 1.
        sum += drop.DropWeight[i];
        // "At least", not "greater than": entry 0 also wins the roll equal to its weight.
        if (sum >= roll) {
            result.index = static_cast<int>(i);
            result.itemID = drop.DropItem[i];
            result.count = drop.DropCount[i];
            return result;
        }
    }
    // Reached when the table has no entries or the roll exceeds the summed weights; index is still
    // -1 and the count 0.
    return result;
}

std::string PictureKeyOf(const std::string& pictureName) {
    size_t first = pictureName.find('_');
    if (first == std::string::npos) return {};
    // "Item_1001_big" has its separators at 4 and 9, so four characters from position 5 give
    // "1001". Without a second separator the rest of the name is taken.
    size_t second = pictureName.find('_', first + 1);
    return pictureName.substr(first + 1,
                              second == std::string::npos ? std::string::npos : second - first - 1);
}

void ItemServices::Init() {
    // Must equal the number of CheckAsyncLoadDone calls the callbacks make: three tables and one
    // picture set.
    ExpectAsyncLoads(4);
    // Both StoreRowsById and the picture loop keep an entry that already exists, so without
    // clearing, a second Init would keep the old rows and report the new ones as repeated.
    itemConfigDIC.clear();
    dropConfigDIC.clear();
    resourceConfigDIC.clear();
    itemSpriteAssetDIC.clear();

    engine::AssetStore& assets = *Game().Env().assets;
    const std::string itemKey = "Store_ItemConfig";
    // The callback runs in a later frame, when Init's locals are gone, so it holds its own copies
    // of the key and path for error messages.
    LoadTable<ItemConfig>(assets, itemKey,
                          [this, itemKey, path = assets.PathForKey(itemKey)](std::vector<ItemConfig> rows) {
                              StoreRowsById(itemConfigDIC, std::move(rows), itemKey, path,
                                            [](const ItemConfig& r) { return r.ID; });
                              CheckAsyncLoadDone();
                          });
    const std::string dropKey = "Store_DropConfig";
    LoadTable<DropConfig>(
        assets, dropKey, [this, dropKey, path = assets.PathForKey(dropKey)](std::vector<DropConfig> rows) {
            std::string uneven;
            for (DropConfig& row : rows) {
                // Adds to the value read from the file: weights 30 and 70 with a file value of 50
                // give 150, and rolls 101 to 149 then pick nothing.
                row.TotalWeight += std::accumulate(row.DropWeight.begin(), row.DropWeight.end(), 0);
                if (row.DropItem.size() != row.DropWeight.size() ||
                    row.DropItem.size() != row.DropCount.size())
                    uneven += (uneven.empty() ? "" : ", ") + std::to_string(row.ID);
            }
            // Uneven rows are reported but still stored; the roll walks them up to their shortest
            // array.
            if (!uneven.empty())
                engine::Log::Error("配置表格式错误 table '" + dropKey + "' (" + path +
                                   "): DropItem, DropWeight and DropCount differ in length in row(s) " +
                                   uneven);
            StoreRowsById(dropConfigDIC, std::move(rows), dropKey, path,
                          [](const DropConfig& r) { return r.ID; });
            CheckAsyncLoadDone();
        });
    const std::string resourceKey = "Store_ResourceConfig";
    LoadTable<ResourceConfig>(
        assets, resourceKey,
        [this, resourceKey, path = assets.PathForKey(resourceKey)](std::vector<ResourceConfig> rows) {
            StoreRowsById(resourceConfigDIC, std::move(rows), resourceKey, path,
                          [](const ResourceConfig& r) { return r.ID; });
            CheckAsyncLoadDone();
        });
    LoadItemSprites();
}

void ItemServices::LoadItemSprites() {
    Game().Env().assets->LoadPictureSet("ItemSpriteAssets", [this](const engine::PictureSetAsset& set) {
        for (const engine::PictureEntry& picture : set.pictures) {
            std::string key = PictureKeyOf(picture.name);
            if (key.empty()) {
                engine::Log::Error("Item精灵名称无法解析 picture '" + picture.name + "' (" + picture.path +
                                   "): no key after \"_\"");
                continue;
            }
            // Different names can share a key, as "Item_1001" and "Icon_1001" do; the first
            // picture in the set keeps it.
            if (itemSpriteAssetDIC.count(key)) {
                engine::Log::Error("Item精灵存在重复ID: " + key);
                continue;
            }
            itemSpriteAssetDIC.emplace(key, ItemSprite{picture.name, picture.path});
        }
        // Stands outside the loop so the load counts once, even when the set is empty or pictures
        // were skipped.
        CheckAsyncLoadDone();
    });
}

const ItemConfig& ItemServices::GetItemConfig(int id) const {
    auto it = itemConfigDIC.find(id);
    if (it == itemConfigDIC.end()) {
        engine::Log::Error("获取配置数据失败 ItemConfigs 不存在此字段: " + std::to_string(id));
        return kEmptyItem;
    }
    return it->second;
}

const DropConfig& ItemServices::GetDropConfig(int id) const {
    auto it = dropConfigDIC.find(id);
    if (it == dropConfigDIC.end()) {
        engine::Log::Error("获取配置数据失败 DropConfigs 不存在此字段: " + std::to_string(id));
        return kEmptyDrop;
    }
    return it->second;
}

const ResourceConfig& ItemServices::GetResourceConfig(int id) const {
    auto it = resourceConfigDIC.find(id);
    if (it == resourceConfigDIC.end()) {
        engine::Log::Error("获取配置数据失败 ResourceConfigs 不存在此字段: " + std::to_string(id));
        return kEmptyResource;
    }
    return it->second;
}

// An unknown dropID yields the empty table, which has no entries, so the result is an empty item
// with count 0.
ItemConfig ItemServices::GetDropItemConfig(int dropID, int& count) const {
    return GetDropItemConfig(GetDropConfig(dropID), count);
}

ItemConfig ItemServices::GetDropItemConfig(const DropConfig& dropConfig, int& resultCount) const {
    resultCount = 0;
    const int roll = Game().Scene().random().Range(0, dropConfig.TotalWeight);
    DropRoll pick = RollDropTable(dropConfig, roll);
    // Tests the index, not the item ID, so a roll without a winner does not look up item 0.
    ItemConfig result = pick.index >= 0 ? GetItemConfig(pick.itemID) : kEmptyItem;
    resultCount = pick.count;
    if (resultCount <= 0) engine::Log::Error("获取掉落失败或者掉落数量为0");
    return result;
}

const ItemSprite* ItemServices::GetItemSprite(const std::string& id) const {
    auto it = itemSpriteAssetDIC.find(id);
    if (it == itemSpriteAssetDIC.end()) {
        engine::Log::Error("获取精灵 ItemSprite 失败 不存在此字段: " + id);
        return nullptr;
    }
    // Points into the map, so it is valid until Init clears the pictures.
    return &it->second;
}
