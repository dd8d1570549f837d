#pragma once
// A fishing spot on the shore, under the map's fishing root (tagged "FishingPoint"). The HUD's
// fishing bar gives a progress from 0 to 1 when the player reels in; the spot turns it into a
// catch and, when the player asks a moment later, sends the catch flying into the backpack.
//
// The bar is cut into equal bands, one per entry of the kind's mirrored drop list (d0..dn-1,
// dn-2..d0), so the middle gives the last listed table and both ends the first. Band i takes
// the progress above i / L up to (i + 1) / L; band 0 also takes every progress of 0 or below.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "tables/ItemConfig.h"
#include "world/MapPlacedObject.h"
#include "world/records/FishingConfig.h"

class MapServices;
class ItemServices;
class PoolManager;

class FishingPoint : public engine::Component, public MapPlacedObject {
  public:
    /// Once, by the map's start-up: services and the kind's row. A kind without a row logs one
    /// error naming the spot; such a spot never catches anything.
    void Init() override;
    /// Decides the catch for `progress` and returns its item (the empty item for no catch).
    const ItemConfig& OnFished(float progress);
    /// Sends the latest catch to the player (nothing when it was empty).
    void OnDropItem();

    /// The band of `progress` on a list of `length` entries, or -1 above the last bound (the
    /// bounds are summed in single precision, as the bar's own arithmetic does).
    static int BandOf(float progress, int length);

    // Editor values.
    int pointID = 0;
    /// The player faces left while fishing here.
    bool isLeft = false;

    int dropCount = 0;
    ItemConfig dropItemConfig;
    FishingConfig fishingConfig;

    MapServices* mapServices = nullptr;
    ItemServices* itemServices = nullptr;
    engine::Ref<PoolManager> poolManager;
};
