#pragma once
// Initialises the production buildings (the direct children of its object) and finds them by ID.
// It answers what BuildingServices publishes: the saving notice, unlocks, drone level changes and
// stocks poured out reach the buildings through it.
#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/rx/Subscription.h"
#include "framework/ManagerBase.h"

class Building;
class ItemServices;
class PoolManager;
struct BuildingGoodsOut;

class BuildingManager : public ManagerBase {
  public:
    TW_CLASS_NAME(BuildingManager)

    void Init() override {}
    /// Subscribes to the building service's streams.
    void OnAwake() override;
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

  protected:
    void Destroyed() override { serviceStreams_.Dispose(); }

  private:
    /// The stock as drops at the building's output point.
    void PourOut(const BuildingGoodsOut& out);

    engine::rx::SubscriptionGroup serviceStreams_;
    ItemServices* itemServices_ = nullptr;
    engine::Ref<PoolManager> poolManager_;
};
