#pragma once
// Initialises the farm plots (the direct children of its object) and finds them by area ID.
#include <map>

#include "engine/core/Ref.h"
#include "framework/ManagerBase.h"

class ProductionArea;

class ProductionManager : public ManagerBase {
  public:
    TW_CLASS_NAME(ProductionManager)

    void Init() override {}
    /// Initialises every plot.
    void OnAwake() override { InitProductionArea(); }
    void OnStart() override {}

    /// Initialises the ProductionArea of each direct child, in order, and registers it by area ID.
    void InitProductionArea();
    /// The plot with that area ID, or none.
    ProductionArea* GetProductionArea(int areaID) const;

    std::map<int, engine::Ref<ProductionArea>> productionAreaDIC;
};
