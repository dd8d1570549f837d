#include "production/ProductionManager.h"

#include "engine/core/ChildComponents.h"
#include "engine/core/SceneObject.h"
#include "production/ProductionArea.h"

void ProductionManager::InitProductionArea() {
    productionAreaDIC.clear();
    // Every child is meant to be a plot; anything else is passed over rather than crashed on.
    engine::ForEachChildComponent<ProductionArea>(Owner(), [this](ProductionArea& area) {
        area.Init();
        productionAreaDIC[area.areaID] = engine::Ref<ProductionArea>(&area);
    });
}

ProductionArea* ProductionManager::GetProductionArea(int areaID) const {
    auto it = productionAreaDIC.find(areaID);
    return it == productionAreaDIC.end() ? nullptr : it->second.Get();
}
