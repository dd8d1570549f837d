/*
 * Turns the building's product levels into a set of slots. Init gathers the slot widgets already
 * in the layout and fetches the services, so it must run before SetBuildingID, which uses them and
 * copies the configuration that UpdateItem walks through. A tap on a slot comes back as
 * ItemOnClick or ItemLockOnClick; the first stores the choice and runs UpdateItem again, the one
 * place where the slots' state is set. UpdateItem gets missing widgets from CreateItem, fills them
 * through ShowCrop and calls LayoutOnce only if it made some.
 */
#include "ui/UI_BuildingFunction.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TemplateLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "framework/GameLookup.h"
#include "production/services/BuildingServices.h"
#include "tables/ItemServices.h"
#include "tables/LanguageServices.h"
#include "ui/UI_BuildingFunctionItem.h"
#include "ui/base/UIManager.h"

void UI_BuildingFunction::Init() {
    UIBase::Init();
    buildingServices = &Game().Service<BuildingServices>();
    itemServices = &Game().Service<ItemServices>();
    languageServices = &Game().Service<LanguageServices>();
    functionItems.clear();
    if (engine::SceneObject* root = functionItemRoot.Get()) {
        gridLayout.Reset(root->GetComponent<engine::GridLayoutGroup>());
        sizeFitter.Reset(root->GetComponent<engine::ContentSizeFitter>());
        int index = 0;
        for (const auto& child : root->Children()) {
            auto* item = child->GetComponent<UI_BuildingFunctionItem>();
            const int childIndex = index++;
            if (!item) continue;
            item->Init(this, childIndex);
            functionItems.emplace_back(item);
        }
    }
    if (engine::Button* b = closeButton.Get()) b->onClick.AddListener([this] { CloseOnClick(); });
    if (engine::Button* b = plantButton.Get()) b->onClick.AddListener([this] { PlantOnClick(); });
}

void UI_BuildingFunction::SetBuildingID(int id) {
    buildingID = id;
    buildingData = buildingServices->GetBuildingData(id);
    // A copy that stays as it is until the next call, while the data pointer is fetched again by
    // each UpdateItem.
    buildingConfig = buildingServices->GetBuildingConfig(id);
}

void UI_BuildingFunction::OnOpen() {
    UIBase::OnOpen();
    // No slot has index -1, so the window opens with nothing selected.
    selectItemID = -1;
    UpdateItem();
}

void UI_BuildingFunction::Destroyed() {
    UIBase::Destroyed();
    layoutDB.Dispose();
}

void UI_BuildingFunction::CloseSelf() {
    if (UIManager* m = uIManager.Get()) m->CloseWindows<UI_BuildingFunction>();
}

void UI_BuildingFunction::ItemOnClick(int itemID) {
    selectItemID = itemID;
    UpdateItem();
}

void UI_BuildingFunction::ItemLockOnClick() {
    if (UIManager* m = uIManager.Get()) m->ShowNAG(languageServices->GetLanguage(kLockedToastKey));
}

void UI_BuildingFunction::UpdateItem() {
    // Read again: the speed level may have risen since the window was given the building.
    buildingData = buildingServices->GetBuildingData(buildingID);
    // Without building data the level counts as 0, so only slots whose entry is 0 or less are
    // open.
    const int speedLevel = buildingData ? buildingData->DroneSpeedLevel : 0;
    const std::vector<int>& levels = buildingConfig.ProductLevel;
    const size_t slots = levels.size();
    // Covers both lists: with 3 entries and 5 widgets, slots 3 and 4 are hidden; with 5 entries
    // and 3 widgets, slots 3 and 4 are made.
    const size_t total = std::max(slots, functionItems.size());
    bool created = false;
    for (size_t i = 0; i < total; ++i) {
        const int index = static_cast<int>(i);
        UI_BuildingFunctionItem* item = i < functionItems.size() ? functionItems[i].Get() : nullptr;
        if (i >= slots) {
            if (item) item->Owner().SetActive(false);
            continue;
        }
        // At speed level 2, entries 0, 2 and 3 give open, open and locked.
        const bool locked = speedLevel < levels[i];
        // Widgets are appended in slot order, so position i in functionItems stays slot i. If one
        // can't be made the loop stops, as each later slot would need the same prototype.
        if (i >= functionItems.size()) {
            item = CreateItem(index);
            if (!item) break;
            functionItems.emplace_back(item);
            created = true;
        }
        // An entry whose widget is gone keeps its position, so the slots after it don't shift.
        if (!item) continue;
        item->OnUpdate(index == selectItemID, false, locked);
        ShowCrop(*item, index);
        item->Owner().SetActive(true);
    }
    if (created) LayoutOnce();
}

UI_BuildingFunctionItem* UI_BuildingFunction::CreateItem(int index) {
    engine::SceneObject* root = functionItemRoot.Get();
    engine::TemplateLoader* loader = Game().Env().templates;
    engine::SceneObject* built = nullptr;
    if (root && loader && functionItemPrefab.is_object())
        built = loader->Build(GetScene(), functionItemPrefab, root, "UI_BuildingFunction.functionItemPrefab");
    UI_BuildingFunctionItem* item = built ? built->GetComponent<UI_BuildingFunctionItem>() : nullptr;
    if (!item) {
        // A tree without the component would otherwise stay under the root as a stray child of the
        // grid.
        if (built) built->Destroy();
        // UpdateItem tries again on every refresh, for example at each tap, so the error is logged
        // once per window.
        if (!reportedNoPrefab_) {
            reportedNoPrefab_ = true;
            engine::Log::Error(
                "UI_BuildingFunction: 作物格子无法创建 the slot prototype is missing or has no "
                "UI_BuildingFunctionItem");
        }
        return nullptr;
    }
    built->SetName("FunctionItem_" + std::to_string(index));
    // Gives the new widget the same window link and index that Init gives those in the layout, so
    // its taps reach ItemOnClick with the right slot.
    item->Init(this, index);
    return item;
}

void UI_BuildingFunction::ShowCrop(UI_BuildingFunctionItem& item, int index) const {
    // The crop list is separate from the level list and may be shorter, so a slot can exist
    // without a crop.
    if (index < 0 || static_cast<size_t>(index) >= slotItemIDs.size()) {
        item.SetCrop("", "");
        return;
    }
    const int id = slotItemIDs[static_cast<size_t>(index)];
    std::string sprite;
    if (const ItemSprite* picture = itemServices->GetItemSprite(itemServices->GetItemConfig(id).SpriteIndex))
        sprite = picture->path;
    item.SetCrop(sprite, languageServices->GetLanguage(id));
}

void UI_BuildingFunction::LayoutOnce() {
    // Drops a timer still pending from an earlier call, which could switch the components off
    // before this call's full second is over.
    layoutDB.Dispose();
    if (engine::GridLayoutGroup* grid = gridLayout.Get()) grid->SetEnabled(true);
    if (engine::ContentSizeFitter* fitter = sizeFitter.Get()) fitter->SetEnabled(true);
    engine::Ref<engine::GridLayoutGroup> grid = gridLayout;
    engine::Ref<engine::ContentSizeFitter> fitter = sizeFitter;
    // The callback holds the two components by reference and checks each one, and uses nothing of
    // the window itself.
    layoutDB = GetScene().scheduler().After(1.0, [grid, fitter] {
        if (engine::GridLayoutGroup* g = grid.Get()) g->SetEnabled(false);
        if (engine::ContentSizeFitter* f = fitter.Get()) f->SetEnabled(false);
    });
}
