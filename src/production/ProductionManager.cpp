#include "production/ProductionManager.h"

#include "engine/core/SceneObject.h"
#include "production/ProductionArea.h"

void ProductionManager::InitProductionArea() {
    productionAreaDIC.clear();
    std::vector<engine::Ref<engine::SceneObject>> children;
    for (const auto& child : Owner().Children()) children.emplace_back(child.get());
    for (const auto& ref : children) {
        engine::SceneObject* child = ref.Get();
        ProductionArea* area = child ? child->GetComponent<ProductionArea>() : nullptr;
        // Every child is meant to be a plot; anything else is passed over rather than crashed on.
        if (!area) continue;
        area->Init();
        productionAreaDIC[area->areaID] = engine::Ref<ProductionArea>(area);
    }
}

ProductionArea* ProductionManager::GetProductionArea(int areaID) const {
    auto it = productionAreaDIC.find(areaID);
    return it == productionAreaDIC.end() ? nullptr : it->second.Get();
}
