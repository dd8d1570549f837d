/*
 * Keeps the plots of an unlocked farm served by drones, with one pass at unlock and another on
 * each timer tick. A plot holds the reference to its drone, and that reference keeps later passes
 * from sending a second one.
 */
#include "production/Building_Farm.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "framework/GameLookup.h"
#include "production/AI_Drone.h"
#include "production/ProductionArea_Farm.h"
#include "world/MapManager.h"

void Building_Farm::Init() {
    mapManager.Reset(&Game().Manager<MapManager>());
    Building::Init();
}

void Building_Farm::OnUnLock() {
    Building::OnUnLock();
    IntervalUpdateProductionAreaState();
}

void Building_Farm::IntervalUpdateProductionAreaState() {
    // Ending the earlier timer first keeps a repeated unlock from doubling the passes.
    dispatchDB.Dispose();
    UpdateProductionAreaState();
    dispatchDB = GetScene().Interval(1.0).Subscribe([this](const int64_t&) { UpdateProductionAreaState(); });
}

void Building_Farm::UpdateProductionAreaState() {
    MapManager* map = mapManager.Get();
    const engine::Vec2 home = transform().Position2D();
    for (const auto& ref : productionAreas) {
        ProductionArea_Farm* plot = ref.Get();
        if (!plot) continue;
        if (!map || !map->PointInMapUnlock(plot->transform().Position2D())) continue;
        // At the limit the remaining plots wait for a later pass.
        if (SentDroneIsMax()) return;
        if (plot->IsDroneWorking()) continue;
        if (plot->isClearing || plot->IsRipe())
            plot->drone.Reset(CreateDrone(&plot->Owner(), DroneType::Farm, home));
    }
}
