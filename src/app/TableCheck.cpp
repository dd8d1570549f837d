/*
 * Reads the tables one after another through a shared template that reports empty ones, and hands
 * the rows of some to a callback for closer checks. For items, characters and production sprites,
 * the picture names in a folder are gathered into a set first, and the callback looks up the name
 * each row leads to. Findings are appended to the caller's list and nothing stops at the first, so
 * one run shows as many problems as it can.
 */
#include "app/TableCheck.h"

#include <filesystem>
#include <functional>
#include <set>

#include "engine/assets/AssetStore.h"
#include "production/records/BuildingConfig.h"
#include "production/records/DroneLevelConfig.h"
#include "production/records/LivestockConfig.h"
#include "production/records/ProductionConfig.h"
#include "production/records/ProductionSpriteConfig.h"
#include "tables/Common.h"
#include "tables/DropConfig.h"
#include "tables/ItemConfig.h"
#include "tables/LanguageConfig.h"
#include "tables/ResourceConfig.h"
#include "tables/TableLoading.h"
#include "tasks/records/TaskConfig.h"
#include "world/records/FishingConfig.h"
#include "world/records/FruiterConfig.h"
#include "world/records/NpcConfig.h"

namespace fs = std::filesystem;

namespace {

/// The picture names of a picture set folder (file names without extension).
std::set<std::string> PictureNames(const engine::AssetStore& assets, const std::string& set) {
    // A folder that cannot be opened yields an empty set rather than an error, so every row that
    // needs a picture from it is then reported as lacking one.
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(assets.PictureSetPath(set), ec)) {
        // The comparison is case-sensitive and other file types are passed over. A picture present
        // as both .svg and .png counts once.
        const std::string ext = e.path().extension().string();
        if (ext == ".svg" || ext == ".png") names.insert(e.path().stem().string());
    }
    return names;
}

/// Reads table `key` as rows of Row; `each` sees the rows that could be read.
template <typename Row>
void Check(engine::AssetStore& assets, const std::string& key, std::vector<std::string>& problems,
           std::function<void(const std::vector<Row>&, const std::string&)> each = nullptr) {
    engine::JsonAsset asset = assets.ReadJsonNow(key);  // a missing or truncated file is logged
    // Leaves without adding to `problems`: the failure is in the log, and the callback does not
    // run for this table.
    if (!asset.ok) return;
    std::vector<Row> rows = ReadTableRows<Row>(asset);  // a wrong shape is logged
    // Tests the JSON itself, not `rows`, so a table whose rows were all unreadable is not called
    // empty.
    if (asset.json.is_array() && asset.json.empty())
        problems.push_back("table '" + key + "' (" + asset.path + "): no rows");
    // Runs even when there are no rows, which lets a callback judge the row count itself.
    if (each) each(rows, asset.path);
}

}  // namespace

// Adds to `problems` without clearing it, so lines the caller already holds stay.
void CheckTables(engine::AssetStore& assets, std::vector<std::string>& problems) {
    Check<BuildingConfig>(assets, "Store_BuildingConfig", problems);
    Check<Common>(assets, "Store_Common", problems,
                  [&](const std::vector<Common>& rows, const std::string& path) {
                      // Counts the rows that could be read, so a second row that was refused by
                      // the reader does not show up here.
                      if (rows.size() != 1)
                          problems.push_back("table 'Store_Common' (" + path + "): holds " +
                                             std::to_string(rows.size()) +
                                             " readable rows; the game reads exactly one");
                  });
    Check<DroneLevelConfig>(assets, "Store_DroneLevelConfig", problems);
    Check<DropConfig>(assets, "Store_DropConfig", problems);
    Check<FishingConfig>(assets, "Store_FishingConfig", problems);
    Check<FruiterConfig>(assets, "Store_FruiterConfig", problems);
    Check<LanguageConfig>(assets, "Store_LanguageConfig", problems);
    Check<LivestockConfig>(assets, "Store_LivestockConfig", problems);
    Check<ProductionConfig>(assets, "Store_ProductionConfig", problems);
    Check<ResourceConfig>(assets, "Store_ResourceConfig", problems);
    Check<TaskConfig>(assets, "Store_TaskConfig", problems);

    // Rows that name pictures in a picture set: the set must hold them.
    const std::set<std::string> items = PictureNames(assets, "ItemSpriteAssets");
    Check<ItemConfig>(assets, "Store_ItemConfig", problems,
                      [&](const std::vector<ItemConfig>& rows, const std::string& path) {
                          std::set<std::string> keys;  // the item pictures go by the part after the first "_"
                          // Takes the part between the first and second '_': for 'Item_12_a', u is
                          // 4 and the next '_' is at 7, so 7 - 4 - 1 = 2 characters give '12'.
                          // Without a second '_' the length is huge and substr stops at the end of
                          // the name, so 'Item_12' gives '12' too. A name with no '_' adds no key.
                          for (const std::string& name : items)
                              if (size_t u = name.find('_'); u != std::string::npos)
                                  keys.insert(name.substr(u + 1, name.find('_', u + 1) - u - 1));
                          // An empty SpriteIndex means the row names no picture and is passed
                          // over; rows sharing a missing picture are each reported.
                          for (const ItemConfig& row : rows)
                              if (!row.SpriteIndex.empty() && !keys.count(row.SpriteIndex))
                                  problems.push_back("table 'Store_ItemConfig' (" + path + "): item " +
                                                     std::to_string(row.ID) + " names picture '" +
                                                     row.SpriteIndex +
                                                     "', which sprites/ItemSpriteAssets lacks");
                      });
    const std::set<std::string> npcs = PictureNames(assets, "NpcImageAssets");
    Check<NpcConfig>(assets, "Store_NpcConfig", problems,
                     [&](const std::vector<NpcConfig>& rows, const std::string& path) {
                         // The whole file name must match here, unlike the item pictures: Model 3
                         // needs 'Npc_3'. There is no value of Model that skips the test.
                         for (const NpcConfig& row : rows)
                             if (!npcs.count("Npc_" + std::to_string(row.Model)))
                                 problems.push_back("table 'Store_NpcConfig' (" + path + "): character " +
                                                    std::to_string(row.ID) + " names portrait Npc_" +
                                                    std::to_string(row.Model) +
                                                    ", which sprites/NpcImageAssets lacks");
                     });
    const std::set<std::string> crops = PictureNames(assets, "ProductionSpriteAssets");
    Check<ProductionSpriteConfig>(
        assets, "Store_ProductionSpriteConfig", problems,
        [&](const std::vector<ProductionSpriteConfig>& rows, const std::string& path) {
            // Only the number of stages matters, not what they hold: a prefix 'Crop' with three
            // stages needs 'Crop_0', 'Crop_1' and 'Crop_2', and each one lacking gets its own
            // line. A row without stages asks for no picture.
            for (const ProductionSpriteConfig& row : rows)
                for (size_t s = 0; s < row.Stage.size(); ++s)
                    if (const std::string name = row.SpritePrefix + "_" + std::to_string(s);
                        !crops.count(name))
                        problems.push_back("table 'Store_ProductionSpriteConfig' (" + path + "): row " +
                                           std::to_string(row.ID) + " names picture '" + name +
                                           "', which sprites/ProductionSpriteAssets lacks");
        });
}
