#include "tables/GameServices.h"

#include <cmath>

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "framework/GameLookup.h"
#include "tables/TableLoading.h"

namespace {
std::string TwoDigits(int v) {
    return (v < 10 ? "0" : "") + std::to_string(v);
}
}  // namespace

void GameServices::Init() {
    ExpectAsyncLoads(1);
    commonData = Common{};
    engine::AssetStore& assets = *Game().Env().assets;
    assets.LoadJson("Store_Common", [this](const engine::JsonAsset& asset) {
        std::vector<Common> rows = ReadTableRows<Common>(asset);
        if (!rows.empty()) {
            commonData = rows.front();  // the table holds one row; any later ones are ignored
        } else if (asset.ok && asset.json.is_array() && asset.json.empty()) {
            // A missing file or unreadable rows have been reported already; an empty array has not.
            engine::Log::Error("配置表没有数据 table 'Store_Common' (" + asset.path +
                               "): no row, the common settings stay at zero");
        }
        CheckAsyncLoadDone();
    });
}

std::string GameServices::IntToTime_MS(int time) {
    const int minutes = static_cast<int>(std::floor(static_cast<double>(time) / 60.0));
    const int seconds = time - minutes * 60;
    return TwoDigits(minutes) + ":" + TwoDigits(seconds);
}
