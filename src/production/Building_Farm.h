#pragma once
// A farm: once unlocked it checks its plots every second and sends a drone to each plot on an
// open island that is empty (to plant) or ripe (to harvest), up to its drone limit.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/rx/Subscription.h"
#include "production/Building.h"

class MapManager;
class ProductionArea_Farm;

class Building_Farm : public Building {
  public:
    /// Fetches the map manager, then the building's own start.
    void Init() override;
    /// The unlocked look, then the dispatch: one pass at once and one every second.
    void OnUnLock() override;

    void IntervalUpdateProductionAreaState();
    /// One dispatch pass over `productionAreas`, in order.
    void UpdateProductionAreaState();

    // Editor values.
    std::vector<engine::Ref<ProductionArea_Farm>> productionAreas;
    engine::Ref<engine::SceneObject> areaRoot;

    engine::Ref<MapManager> mapManager;
    engine::rx::Subscription dispatchDB;

  protected:
    void Destroyed() override { dispatchDB.Dispose(); }
};
