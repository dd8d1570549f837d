#pragma once
// The crop choice window of a farm building: one slot per entry of the building row's
// ProductLevel. A slot is locked while the building's drone speed level is below its entry; an
// unlocked slot can be selected. Slot widgets beyond those in the layout are made from
// `functionItemPrefab` the first time they are needed, and the grid lays them out once.
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Ref.h"
#include "engine/rx/Subscription.h"
#include "framework/ServiceBase.h"
#include "production/records/BuildingConfig.h"
#include "production/records/BuildingData.h"
#include "ui/base/UIBase.h"

namespace engine {
class Button;
class ContentSizeFitter;
class GridLayoutGroup;
class SceneObject;
}  // namespace engine
class BuildingServices;
class ItemServices;
class LanguageServices;
class UI_BuildingFunctionItem;

class UI_BuildingFunction : public UIBase {
  public:
    TW_CLASS_NAME(UI_BuildingFunction)

    /// The toast of a locked slot: what opens it.
    static constexpr const char* kLockedToastKey = "10093";

    void Init() override;
    void OnOpen() override;
    void OnClose() override { UIBase::OnClose(); }

    /// Called by the opener before OnOpen.
    void SetBuildingID(int buildingID);
    void CloseOnClick() { CloseSelf(); }
    void CloseSelf();
    void PlantOnClick() { UpdateItem(); }
    /// Selects slot `itemID` and refreshes the slots.
    void ItemOnClick(int itemID);
    void ItemLockOnClick();
    /// Shows one unlocked or locked slot per ProductLevel entry, making widgets as needed and
    /// hiding the surplus.
    void UpdateItem();

    // Editor values.
    engine::Ref<engine::SceneObject> functionItemRoot;
    engine::Ref<engine::SceneObject> functionItemRootScrollView;
    /// The slot widget prototype: an object tree with a UI_BuildingFunctionItem on its root.
    engine::Json functionItemPrefab;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> plantButton;
    /// The item shown in slot i (its picture and name); slots beyond the list show none.
    std::vector<int> slotItemIDs;

    int buildingID = -1;
    BuildingData* buildingData = nullptr;
    BuildingConfig buildingConfig;
    int selectItemID = -1;
    std::vector<engine::Ref<UI_BuildingFunctionItem>> functionItems;
    engine::rx::Subscription layoutDB;
    engine::Ref<engine::GridLayoutGroup> gridLayout;
    engine::Ref<engine::ContentSizeFitter> sizeFitter;

    BuildingServices* buildingServices = nullptr;
    ItemServices* itemServices = nullptr;
    LanguageServices* languageServices = nullptr;

  protected:
    void Destroyed() override;

  private:
    UI_BuildingFunctionItem* CreateItem(int index);
    void ShowCrop(UI_BuildingFunctionItem& item, int index) const;
    /// Lets the grid and the sizer place the slots once, then keeps them where they are.
    void LayoutOnce();

    bool reportedNoPrefab_ = false;
};
