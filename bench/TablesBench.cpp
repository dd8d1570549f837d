// Start-up's table work: every shipped table under content/tables read from disk, parsed and
// turned into its rows, as the services do when their loads complete. Target: under 5 ms in all.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/Dispatcher.h"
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

namespace {

using RowReader = std::function<size_t(const engine::JsonAsset&)>;

// Hides the row type behind one function signature, so readers for different tables fit in a
// single map. DoNotOptimize keeps the compiler from dropping rows that nobody reads, and the
// returned count feeds the "rows" counter.
template <typename Row>
RowReader Rows() {
    return [](const engine::JsonAsset& asset) {
        std::vector<Row> rows = ReadTableRows<Row>(asset);
        benchmark::DoNotOptimize(rows.data());
        return rows.size();
    };
}

// Built on the first call and shared afterwards. The keys must equal the file names without
// extension, since that is what ShippedKeys returns.
const std::map<std::string, RowReader>& Readers() {
    static const std::map<std::string, RowReader> readers{
        {"Store_ItemConfig", Rows<ItemConfig>()},
        {"Store_DropConfig", Rows<DropConfig>()},
        {"Store_ResourceConfig", Rows<ResourceConfig>()},
        {"Store_Common", Rows<Common>()},
        {"Store_LanguageConfig", Rows<LanguageConfig>()},
        {"Store_FishingConfig", Rows<FishingConfig>()},
        {"Store_FruiterConfig", Rows<FruiterConfig>()},
        {"Store_NpcConfig", Rows<NpcConfig>()},
        {"Store_BuildingConfig", Rows<BuildingConfig>()},
        {"Store_DroneLevelConfig", Rows<DroneLevelConfig>()},
        {"Store_ProductionConfig", Rows<ProductionConfig>()},
        {"Store_ProductionSpriteConfig", Rows<ProductionSpriteConfig>()},
        {"Store_LivestockConfig", Rows<LivestockConfig>()},
        {"Store_TaskConfig", Rows<TaskConfig>()},
    };
    return readers;
}

/// The table keys shipped in `content`, from the files present.
std::vector<std::string> ShippedKeys(const std::string& content) {
    // "Store_ItemConfig.json" gives the key "Store_ItemConfig", which AssetStore::PathForKey turns
    // back into the same file because of its "Store_" prefix. If the folder cannot be opened, `ec`
    // takes the error and the list is empty.
    std::vector<std::string> keys;
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(content + "/tables", ec))
        if (entry.path().extension() == ".json") keys.push_back(entry.path().stem().string());
    // Directory order is unspecified; sorting makes every run read the tables in the same order.
    std::sort(keys.begin(), keys.end());
    return keys;
}

void BM_LoadAllTables(benchmark::State& state) {
    const std::string content = std::string(TARNWICK_SOURCE_DIR) + "/content";
    // The store's constructor needs a dispatcher, but ReadJsonNow does its work on the calling
    // thread and posts nothing to it.
    engine::Dispatcher dispatcher(1);
    engine::AssetStore assets(dispatcher, content);
    const std::vector<std::string> keys = ShippedKeys(content);
    size_t rows = 0, bytes = 0;
    for (auto _ : state) {
        // Reset on every pass, so the counter shows the rows of one full load and not a sum over
        // iterations.
        rows = 0;
        for (const std::string& key : keys) {
            // ReadJsonNow keeps no cache, so each pass opens and parses the file again.
            engine::JsonAsset asset = assets.ReadJsonNow(key);
            auto reader = Readers().find(key);
            // A table of a kind not listed here is still read and parsed.
            rows += reader != Readers().end() ? reader->second(asset) : asset.json.size();
        }
    }
    // Sizes are summed after the loop to keep the file queries out of the timing. `bytes` covers
    // one pass, which is why it is multiplied by the iteration count below.
    for (const std::string& key : keys) bytes += std::filesystem::file_size(assets.PathForKey(key));
    state.counters["tables"] = static_cast<double>(keys.size());
    state.counters["rows"] = static_cast<double>(rows);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_LoadAllTables)->Unit(benchmark::kMillisecond);

}  // namespace
