#pragma once
// The collect-all offer: one Harvest Horn (the collect-all prop 2001) for a rewarded advert. The
// HUD opens it when the player taps the collect-all button without holding one. Opening resets
// the HUD's joystick, so a finger still held there does not keep the character walking.
#include "engine/core/Ref.h"
#include "framework/ServiceBase.h"
#include "ui/base/UIBase.h"

namespace engine {
class Button;
class RectTransform;
class SceneObject;
}  // namespace engine
class BMSServices;
class UserDataServices;

class UI_GetCollectMapResources : public UIBase {
  public:
    TW_CLASS_NAME_KEYED(UI_GetCollectMapResources, "UI_GetCollectMapResoucese")

    static constexpr const char* kGrantedEvent = "ad_allcollect";
    /// Room made on the reward button's label for the video mark.
    static constexpr float kVideoMarkWidth = 40;

    void Init() override;
    /// Resets the HUD's joystick.
    void OnOpen() override;
    void OnClose() override { UIBase::OnClose(); }

    /// Asks for a rewarded advert; its reward is one Harvest Horn.
    void GetRewardOnClick();
    /// The advert's reward: one prop 2001, close, "ad_allcollect".
    void GetProp();
    void CloseSelf();

    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> backButton;
    engine::Ref<engine::Button> getRewardButton;
    engine::Ref<engine::SceneObject> videoIconObject;
    engine::Ref<engine::RectTransform> videoTextRect;

    BMSServices* bmsServices = nullptr;
    UserDataServices* userDataServices = nullptr;
};
