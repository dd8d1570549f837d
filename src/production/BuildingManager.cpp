#include "production/BuildingManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "production/Building.h"

void BuildingManager::InitBuildings() {
    buildingDIC.clear();
    // A building's Init can reach other buildings through the services, so walk a copy of the
    // child list rather than the live one.
    std::vector<engine::Ref<engine::SceneObject>> children;
    for (const auto& child : Owner().Children()) children.emplace_back(child.get());
    for (const auto& ref : children) {
        engine::SceneObject* child = ref.Get();
        if (!child) continue;
        Building* building = child->GetComponent<Building>();
        if (!building) continue;
        building->Init();
        if (buildingDIC.count(building->buildingID)) {
            engine::Log::Error("地图中有重复的建筑ID: " + std::to_string(building->buildingID));
            continue;
        }
        buildingDIC.emplace(building->buildingID, engine::Ref<Building>(building));
    }
}

Building* BuildingManager::GetBuilding(int buildingID) const {
    auto it = buildingDIC.find(buildingID);
    Building* building = it == buildingDIC.end() ? nullptr : it->second.Get();
    if (!building) engine::Log::Error("没有获取到相应的建筑: " + std::to_string(buildingID));
    return building;
}

std::vector<Building*> BuildingManager::GetAllBuilding() const {
    std::vector<Building*> all;
    for (const auto& child : Owner().Children())
        if (child->ActiveSelf())
            for (Building* b : child->GetComponentsInChildren<Building>()) all.push_back(b);
    return all;
}
