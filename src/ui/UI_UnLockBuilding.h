#pragma once
// The window that offers to unlock a locked production building: one cost line per resource
// (held against asked, green when enough, red when not) and a continue button that pays and
// unlocks. The HUD opens it from its context button and sets the building before it opens.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/rx/Subscription.h"
#include "framework/ServiceBase.h"
#include "production/records/BuildingConfig.h"
#include "ui/base/UIBase.h"

namespace engine {
class Button;
class GridLayoutGroup;
class Image;
class SceneObject;
}  // namespace engine
class BuildingServices;
class LanguageServices;
class UI_UnLockBuildingItem;
class UserDataServices;

class UI_UnLockBuilding : public UIBase {
  public:
    TW_CLASS_NAME(UI_UnLockBuilding)

    static constexpr const char* COSTTEXTFORMAT_GREEN = "<color=#01FF01>{0}</color>/{1}";
    // A lighter red than the warning red #FA0C11, which is hard to read on the dark cost plate.
    static constexpr const char* COSTTEXTFORMAT_RED = "<color=#FF7B6B>{0}</color>/{1}";
    /// Toast when the player cannot pay.
    static constexpr const char* kCannotUnlockKey = "10032";
    /// What a press of the greyed button says: "{0} to go" with the first amount still missing,
    /// in the next-goal line's words ("15 wood").
    static constexpr const char* kMissingKey = "11025";
    static constexpr const char* kAmountKeys[3] = {"11007", "11008", "11009"};
    /// Toast of the celebration when the building opens.
    static constexpr const char* kUnlockedKey = "10092";

    void Init() override;
    void OnOpen() override;
    void OnClose() override;

    /// Called by the opener before OnOpen.
    void SetBuildingID(int buildingID);
    void CloseOnClick() { CloseSelf(); }
    void CloseSelf();
    /// Pays and unlocks, or shows the toast "10032" and stays open when the player cannot pay.
    void ContinueOnClick();
    /// Re-lays the cost lines and fills each against the player's resources.
    void UpdateBuildingInfo();
    void DisposeRX() { layoutDB.Dispose(); }

    /// `format` (one of the two above) filled with the amount held and the amount asked.
    static std::string CostText(int held, int asked);
    /// The toast of a press that cannot unlock: the first cost still short.
    std::string MissingText() const;

    // Editor values.
    engine::Ref<engine::SceneObject> itemRoot;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> continueButton;
    /// The picture of the building, chosen from `buildingSprites` by building ID (optional).
    engine::Ref<engine::Image> buildingImage;
    std::vector<std::string> buildingSprites;
    /// The continue button's look while it can and cannot be pressed.
    std::string continueSprite = "ui/Win_Btn_Green";
    std::string continueDisabledSprite = "ui/Win_Btn_Grey";

    BuildingConfig buildingConfig;
    std::vector<engine::Ref<UI_UnLockBuildingItem>> items;
    engine::rx::Subscription layoutDB;

    BuildingServices* buildingServices = nullptr;
    UserDataServices* userDataServices = nullptr;
    LanguageServices* languageServices = nullptr;

  protected:
    void Destroyed() override;

  private:
    engine::GridLayoutGroup* Grid() const;
    bool CanUnLock() const;
};
