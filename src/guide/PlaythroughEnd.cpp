/*
 * Walks the level's placed buildings and linked islands and answers no at the first one its
 * service still reports as locked.
 */
#include "guide/PlaythroughEnd.h"

#include "production/Building.h"
#include "production/BuildingManager.h"
#include "production/services/BuildingServices.h"
#include "world/IslandLinkPoint.h"
#include "world/MapManager.h"
#include "world/services/MapServices.h"

bool EverythingOpen(const NextGoalSources& s) {
    if (!s.buildings || !s.map || !s.buildingManager || !s.mapManager) return false;
    int things = 0;
    for (const Building* building : s.buildingManager->GetAllBuilding()) {
        if (!building) continue;
        ++things;
        if (!s.buildings->BuildingIsUnLock(building->buildingID)) return false;
    }
    for (const auto& [island, link] : s.mapManager->islandLinkPointDIC) {
        if (!link) continue;
        ++things;
        if (!s.map->MapIsUnlock(island)) return false;
    }
    // Null entries are skipped uncounted, so lists that are empty or hold only nulls leave 0 and
    // give false.
    return things > 0;
}
