/*
 * Decides whether a random chest appears and of which kind. `OnStart` merges the server's chest
 * settings with the game's own and `InitChestData` turns the result into two kinds, free and
 * advert. `TriggerRandomChest` then rolls against their weights and announces the chosen kind with
 * its position through `chestOut_`; creating the chest object is left to the subscribers.
 */
#include "world/services/ChestServices.h"

#include <algorithm>
#include <numeric>

#include "engine/core/Scene.h"
#include "framework/GameLookup.h"
#include "framework/GameSettings.h"
#include "save/UserDataServices.h"
#include "tables/BMSServices.h"

namespace {
ChestData MakeKind(int type, int weights, const std::vector<int>& range, const std::vector<int>& items,
                   const std::vector<int>& itemWeights, int existTime, int heldCeiling) {
    ChestData data;
    data.heldCeiling = heldCeiling;
    data.type = type;
    data.weights = weights;
    data.mathRange = range;
    data.values = items;
    data.valueWeights = itemWeights;
    // Summed once here so that the total stays in step with the weights; weights 5, 3 and 2 give
    // 10.
    data.valueTotalWeights = std::accumulate(itemWeights.begin(), itemWeights.end(), 0);
    data.existTime = existTime;
    return data;
}

}  // namespace

void ChestServices::OnStart() {
    userDataServices = &Game().Service<UserDataServices>();
    bmsServices = &Game().Service<BMSServices>();
    const GameSettings& settings = Game().Env().settings;
    bmsConfig = bmsServices ? ChestConfigInForce(bmsServices->bmsConfig, bmsServices->remoteFields, settings)
                            : ChestConfigInForce(BMSConfig{}, {}, settings);
    // Must be set before `InitChestData`, which reads both this and `bmsConfig`.
    builtInLifetime = settings.chestLifetime;
    InitChestData();
}

BMSConfig ChestServices::ChestConfigInForce(BMSConfig remote, const std::set<std::string>& sent,
                                            const GameSettings& content) {
    // Tests whether the server sent the field, not whether its value is zero, so a weight of 0
    // that was sent stays in force. Fields not listed below, such as the item lists, keep the
    // record's value.
    const auto take = [&sent](const char* field, auto& value, const auto& own) {
        if (!sent.count(field)) value = own;
    };
    take("FreeChestRangeWeights", remote.FreeChestRangeWeights, content.chestFreeWeight);
    take("ChestRangeWeights", remote.ChestRangeWeights, content.chestAdvertWeight);
    take("FreeChestRange", remote.FreeChestRange, content.chestFreeRange);
    take("ChestRange", remote.ChestRange, content.chestAdvertRange);
    take("ChestHeldCeiling", remote.ChestHeldCeiling, content.chestHeldCeiling);
    return remote;
}

int ChestServices::ChestLifetime(int remoteChestTime, int builtInLifetime) {
    // The remote record's default of 0 would end every chest a second after it appears, before
    // anyone can reach it: only a server value above 0 replaces the built-in lifetime.
    return remoteChestTime > 0 ? remoteChestTime : std::max(0, builtInLifetime);
}

void ChestServices::InitChestData() {
    const BMSConfig& c = bmsConfig;
    const int lifetime = ChestLifetime(c.ChestTime, builtInLifetime);
    chestDatas.clear();
    // The position in the list is what `RollChestKind` returns, and here it equals the kind's
    // `type`.
    chestDatas.push_back(MakeKind(0, c.FreeChestRangeWeights, c.FreeChestRange, c.FreeChestRangeItem,
                                  c.FreeChestRangeItemWeights, lifetime, c.ChestHeldCeiling));
    chestDatas.push_back(MakeKind(1, c.ChestRangeWeights, c.ChestRange, c.ChestRangeItem,
                                  c.ChestRangeItemWeights, lifetime, c.ChestHeldCeiling));
    chestTotalWeights = c.FreeChestRangeWeights + c.ChestRangeWeights;
}

// Walks the running sum of weights. With weights 30 and 20, a roll of 25 gives kind 0, 40 gives
// kind 1, and 80 exceeds the sum of 50 and gives -1, no chest.
int ChestServices::RollChestKind(int r) const {
    int sum = 0;
    for (size_t i = 0; i < chestDatas.size(); ++i) {
        sum += chestDatas[i].weights;
        if (sum >= r) return static_cast<int>(i);
    }
    return -1;
}

bool ChestServices::TriggerRandomChest(engine::Vec2 triggerPosition) {
    // No chests during the tutorial; returning before the roll also leaves the scene's random
    // sequence untouched.
    if (userDataServices->IsGuide()) return false;
    const int r = Game().Scene().random().Range(0, kChanceRange);
    const int kind = RollChestKind(r);
    if (kind < 0) return false;
    chestOut_.OnNext(ChestOut{chestDatas[static_cast<size_t>(kind)], triggerPosition});
    return true;
}
