#pragma once
// The main HUD, on screen while the player walks around. It routes the joystick to the player,
// shows and hides the player's context buttons as the player announces them on the event bus,
// and shows the first backpack slots (the item bar), the collect-all prop count, the current task
// and, while fishing, the fishing bar.
//
// The player never holds the HUD: the HUD reaches it through PlayerManager. The windows the
// buttons open are asked for by class name; one whose class is not part of this build is not
// opened (the button does nothing).
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/rx/Subscription.h"
#include "engine/tween/TweenManager.h"
#include "framework/ServiceBase.h"
#include "player/InteractionKind.h"
#include "ui/BackpackSlotView.h"
#include "ui/base/UIBase.h"

namespace engine {
class Button;
class ClipPlayer;
class Image;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

class TaskServices;
class MapServices;
class GameServices;
class InputService;
class BMSServices;
class ItemServices;
class LanguageServices;
class BuildingServices;
class UserDataServices;
class BuildingManager;
class GameManager;
class MapManager;
class PlayerManager;
class Fruiter;
class Player;
class JoystickRoot;
class UI_Control_Item;

class UI_ControlMenu : public UIBase {
  public:
    TW_CLASS_NAME(UI_ControlMenu)

    /// Seconds between two refreshes of the fruit buttons.
    static constexpr double kFruiterRefreshSeconds = 0.5;
    /// Layout units the task panel grows for each held task beyond the first.
    static constexpr float kTaskLineHeight = 44;

    /// Once per load: services, joystick callbacks, button handlers, the seven bus listeners,
    /// the item cells and the fishing bar.
    void Init() override;
    /// Joystick on (and switched by the current-window records), normal controls shown, item
    /// bar, prop count and task line filled and kept fresh.
    void OnOpen() override;
    /// Joystick off (the player stops), fruit refresh stopped.
    void OnClose() override;
    /// The task line again, in the new language (the buttons' labels refresh on their own).
    void OnLanguageChanged() override { UpdateTaskDesText(); }

    // ---- bus listeners ------------------------------------------------------------------------
    void EnableInteractiveButton(bool active);
    void SetInteractiveData(int type, int id);
    void EnableFruiterButton(bool active, int id);
    void EnableNPCInteractive(bool active);
    void SetNPCInteractiveID(int id);
    void EnableTipsInteractive(bool active);
    void EnableAttackActive(bool active);

    // ---- buttons ------------------------------------------------------------------------------
    void SettingOnClick();
    void NPCInteractiveOnClick();
    void InteractiveOnClick();
    void TipsInteractiveOnClick();
    void CollectFruiterOnClick();
    void FruiterADSOnClick();
    void FruiterADSReward();
    void AttackOnClick();
    void OpenPackerOnClick();
    void CollectMapResourceOnClick();
    void FishedOnClick();
    /// An item cell was tapped: slot `id` becomes the selected one.
    void ItemOnClick(int id);

    // ---- joystick -----------------------------------------------------------------------------
    void JoystickDown(engine::Vec2 position);
    void JoystickMove(engine::Vec2 direction);
    void JoystickUp();

    // ---- display ------------------------------------------------------------------------------
    void CloseSelf();
    void UpdateItemBar();
    void UpdatePropCountText();
    void UpdateTaskDesText();
    void StartFishingGroup();
    void StopFishingGroup();
    void SubUpdateFruiterButtonState();
    void UnSubUpdateFruiterButtonState();
    void UpdateFruiterButtonState(bool fruiterCanCollect);

    /// The context button's picture for interaction kind `type` (the player's current target
    /// tells a tree from a stone and a ripe plot from an empty one).
    engine::Sprite InteractiveSprite(InteractionKind kind) const;

    // ---- services and managers ----------------------------------------------------------------
    TaskServices* taskServices = nullptr;
    MapServices* mapServices = nullptr;
    GameServices* gameServices = nullptr;
    InputService* inputService = nullptr;
    BMSServices* bmsServices = nullptr;
    ItemServices* itemServices = nullptr;
    LanguageServices* languageServices = nullptr;
    BuildingServices* buildingServices = nullptr;
    UserDataServices* userDataServices = nullptr;
    engine::Ref<BuildingManager> buildingManager;
    engine::Ref<GameManager> gameManager;
    engine::Ref<MapManager> mapManager;
    engine::Ref<PlayerManager> playerManager;

    // ---- editor references --------------------------------------------------------------------
    engine::Ref<JoystickRoot> joystickRoot;
    engine::Ref<engine::Button> settingButton;
    engine::Ref<engine::Button> npcInteractiveButton;
    engine::Ref<engine::Button> interactiveButton;
    engine::Ref<engine::Button> tipsInteractiveButton;
    engine::Ref<engine::Button> collectFruiterButton;
    engine::Ref<engine::Button> fruiterADSButton;
    engine::Ref<engine::Button> attackButton;
    engine::Ref<engine::Button> openPackerButton;
    engine::Ref<engine::Button> collectMapResourceButton;
    engine::Ref<engine::Button> fishedButton;
    engine::Ref<engine::Text> collectMapResourceCountText;
    engine::Ref<engine::Text> taskDesText;
    engine::Ref<engine::ClipPlayer> collectMapResourceBtnAnim;
    engine::Ref<engine::SceneObject> controlRoot;
    engine::Ref<engine::SceneObject> itemBar;
    engine::Ref<engine::SceneObject> fishingGroup;
    engine::Ref<engine::SceneObject> taskGroup;

    // ---- state --------------------------------------------------------------------------------
    std::vector<engine::Ref<UI_Control_Item>> items;
    std::string taskDesStr;
    int interactiveType = -1;
    int interactiveID = 0;
    int fruiterID = -1;
    int npcID = 0;
    float fishingProgress = 0;
    float fishingRunSpeed = 0;
    engine::Ref<engine::RectTransform> fishingBackground;
    engine::Ref<engine::RectTransform> fishingIcon;
    engine::tween::Tween fishingTweener;
    engine::rx::Subscription updateFruiterButtonDB;

  protected:
    void Destroyed() override;

  private:
    Player* GetPlayer() const;
    static void ShowButton(const engine::Ref<engine::Button>& button, bool active);
    /// The item bar shows bad slots as empty, as the backpack window does.
    BackpackSlotView shownSlots_;
    /// The task panel's layout height, for one task.
    float taskPanelHeight_ = 0;
    /// The tree `fruiterID` names, looked up once when the player announces it: the refresh and
    /// the advert's refill reach it through this.
    engine::Ref<Fruiter> fruiter_;
};
