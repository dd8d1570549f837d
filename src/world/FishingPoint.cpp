/*
 * Turns a fishing bar progress into a catch and later sends it to the player. OnFished stores the
 * result in dropCount and dropItemConfig, and OnDropItem reads them, so OnFished has to come
 * first; Init has to precede both.
 */
#include "world/FishingPoint.h"

#include <string>

#include "audio/SoundCue.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "framework/GameLookup.h"
#include "save/UserDataServices.h"
#include "tables/ItemServices.h"
#include "world/PlayerWhereabouts.h"
#include "world/PoolManager.h"
#include "world/services/MapServices.h"

void FishingPoint::Init() {
    mapServices = &Game().Service<MapServices>();
    itemServices = &Game().Service<ItemServices>();
    poolManager.Reset(&Game().Manager<PoolManager>());
    fishingConfig = mapServices->GetFishingConfig(pointID);
    dropCount = 0;
    dropItemConfig = ItemConfig{};
    if (!mapServices->fishingConfigDIC.count(pointID) || fishingConfig.DropID.empty()) {
        engine::Log::Error("钓鱼点配置缺失: fishing spot '" + Owner().Name() + "' has kind " +
                           std::to_string(pointID) +
                           ", which Store_FishingConfig does not hold (or holds without drops)");
        MakeInert(Owner());
    }
}

int FishingPoint::BandOf(float progress, int length) {
    float bound = 0;
    for (int i = 0; i < length; ++i) {
        // For 4 entries the bounds are 0.25, 0.5, 0.75 and 1, so a progress of 0.3 fails the first
        // and gives band 1. A length of 0 skips the loop and gives -1.
        bound += 1.f / static_cast<float>(length);
        if (progress <= bound) return i;
    }
    return -1;
}

const ItemConfig& FishingPoint::OnFished(float progress) {
    const int band = BandOf(progress, static_cast<int>(fishingConfig.DropID.size()));
    // Cleared before the draw, so a miss does not leave the previous catch for OnDropItem.
    dropCount = 0;
    dropItemConfig = ItemConfig{};
    // The call also fills dropCount, which decides below whether this was a catch at all.
    if (band >= 0)
        dropItemConfig =
            itemServices->GetDropItemConfig(fishingConfig.DropID[static_cast<size_t>(band)], dropCount);
    if (dropCount > 0) {
        SoundCue::Play(SoundCue::kCatch);
        Game().Service<UserDataServices>().CountPlayEvent(PlayEvent::FishCaught, dropCount);
    }
    return dropItemConfig;
}

void FishingPoint::OnDropItem() {
    if (dropCount <= 0) return;
    engine::SceneObject* player = Game().Manager<PlayerWhereabouts>().PlayerObject();
    if (!player) return;
    if (PoolManager* pools = poolManager.Get())
        pools->OutDropItems(dropCount, dropItemConfig, player->transform().Position2D(), player, true);
}
