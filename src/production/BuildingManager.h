#pragma once
// Initialises the production buildings (the direct children of its object) and finds them by ID.
#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "framework/ManagerBase.h"

class Building;

class BuildingManager : public ManagerBase {
  public:
    TW_CLASS_NAME(BuildingManager)

    void Init() override {}
    void OnAwake() override {}
    /// Initialises every building.
    void OnStart() override { InitBuildings(); }

    /// Initialises each direct child that carries a Building and registers it under its ID; a
    /// second building with the same ID is initialised but not registered (with an error).
    void InitBuildings();
    /// The registered building, or none (with an error).
    Building* GetBuilding(int buildingID) const;
    /// Every Building on the manager's active child objects, at any depth.
    std::vector<Building*> GetAllBuilding() const;

    std::map<int, engine::Ref<Building>> buildingDIC;
};
