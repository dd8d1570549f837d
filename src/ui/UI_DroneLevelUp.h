#pragma once
// The drone upgrade window of an unlocked production building: one line per drone property
// (speed, count). A line is raised for gold, for free through a rewarded advert when the remote
// configuration allows it, or, when the player lacks the gold, through the advert offer window
// UI_DroneFreeLevelUp. The HUD opens it and sets the building before it opens.
#include <vector>

#include "engine/core/Ref.h"
#include "framework/ServiceBase.h"
#include "player/PlayerWindows.h"
#include "ui/base/UIBase.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine
class BuildingServices;
class LanguageServices;
class UI_DroneLevelUpItem;
class UserDataServices;

class UI_DroneLevelUp : public UIBase, public DroneWindowView {
  public:
    TW_CLASS_NAME(UI_DroneLevelUp)

    void Init() override;
    void OnOpen() override;
    void OnClose() override { UIBase::OnClose(); }

    /// Called by the opener before OnOpen.
    void SetBuildingID(int building) override { buildingID = building; }
    void CloseOnClick() { CloseSelf(); }
    void CloseSelf();
    /// Shows every line at the building's current levels.
    void UpdateItems();
    /// Raises the line's property: free when `cost` ≤ 0, for `cost` gold when the player has it,
    /// otherwise through the advert offer.
    void ItemLevelUpOnClick(int type, int cost);

    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::SceneObject> itemRoot;

    int buildingID = -1;
    std::vector<engine::Ref<UI_DroneLevelUpItem>> items;

    UserDataServices* userDataServices = nullptr;
    BuildingServices* buildingServices = nullptr;
    LanguageServices* languageServices = nullptr;
};

// The player opens this window by the name DroneWindowView gives.
static_assert(UI_DroneLevelUp::kClassName == DroneWindowView::kClassName,
              "DroneWindowView names another class");
