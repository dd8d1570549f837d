#pragma once
// The fruit shaking window. The player drags its slider back and forth: every `collectValue` of
// slider travel within one press shakes one fruit off the tree, the progress bar fills with the
// fruit shaken, and when the tree is empty the window closes itself, the harvest flies to the
// player and the HUD comes back. While the finger is off the slider, a hand and two arrows show
// the gesture again after a second. The HUD hands it the tree's ID before it opens.
//
// The first value change of a press counts no travel (the jump to where the finger lands), so a
// release and a new press never add the distance between them. A key press on the slider sweeps
// it from one end to the other and counts that travel, so the keyboard shakes one fruit a press.
#include "engine/core/Ref.h"
#include "engine/rx/Subscription.h"
#include "framework/ServiceBase.h"
#include "ui/base/UIBase.h"
#include "world/records/FruiterConfig.h"

namespace engine {
class ClipPlayer;
class SceneObject;
class Button;
class Slider;
}  // namespace engine

class MapServices;
class GameManager;
class MapManager;
class PlayerManager;
class Player;
class Fruiter;
class UIPointerHandler;

class UI_CollectFruiter : public UIBase {
  public:
    TW_CLASS_NAME(UI_CollectFruiter)

    /// The progress bar never shows less than this, so the player sees where it fills from.
    static constexpr float kMinProgress = 0.04f;
    /// The close-up while shaking: camera offset and the share of the current view size.
    static constexpr float kViewScale = 0.8f;
    static constexpr double kHintDelay = 1.0;
    static constexpr const char* kClosedEvent = "Shake_Tree_Finish_";

    void Init() override;
    /// Closes the resource bar, moves the camera in, resets the counts and the bar, shows the
    /// gesture hint and places the player at the tree.
    void OnOpen() override;
    /// Camera back, hint timer off, "Shake_Tree_Finish_<ID>".
    void OnClose() override;

    /// The tree to shake, by its ID (called by the HUD before OnOpen).
    void SetFruiterID(int id);
    void CloseSelf();

    void CollectSliderOnValueChange(float value);
    void CollectSliderOnDown();
    void CollectSliderOnUp();
    /// A key (the layout's, Q as on the HUD's fruit button) sweeps the slider end to end: one
    /// fruit a press, the travel a finger's sweep would make.
    void CollectSliderOnKeyPress();

    // Layout references and values.
    engine::Ref<engine::Slider> collectProgressSlider;
    engine::Ref<engine::Slider> collectSlider;
    /// Leaves before the tree is empty (Escape): the fruit shaken off so far stays off, the
    /// harvest waits for a tree shaken empty.
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::ClipPlayer> guideAnim;
    engine::Ref<engine::SceneObject> finger, arrowL, arrowR;
    /// Slider travel that shakes one fruit.
    float collectValue = 1;
    engine::Ref<UIPointerHandler> sliderPointerHandler;

    float lastProgress = -1;
    float collectProgress = 0;
    int fruiterID = 0;
    int collectCount = 0;
    /// The value change under way comes from a key press.
    bool keySweep = false;
    engine::Ref<Fruiter> fruiter;
    FruiterConfig fruiterConfig;
    engine::rx::Subscription hintDB;

    MapServices* mapServices = nullptr;
    engine::Ref<GameManager> gameManager;
    engine::Ref<MapManager> mapManager;
    engine::Ref<PlayerManager> playerManager;

  protected:
    void Destroyed() override;

  private:
    Player* GetPlayer() const;
    void ShowHint(bool on);
    void SetProgress(float value);
    /// The last fruit is off: harvest, close, the HUD and the resource bar back.
    void Finish();
    /// The close button: the player stops shaking and the HUD comes back.
    void Leave();
    /// The tree the window was asked for; kept to name it in the closing event.
    int treeID_ = 0;
};
