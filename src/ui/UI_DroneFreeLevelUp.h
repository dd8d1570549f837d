#pragma once
// The advert offer of the drone upgrade window: when the player lacks the gold for a level-up,
// this small window offers the same level-up for a rewarded advert. The opener gives it the
// level-up to run (SetCallBack) before it opens; backing out runs nothing.
#include "engine/core/Ref.h"
#include "framework/CallBack.h"
#include "framework/ServiceBase.h"
#include "ui/base/UIBase.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine
class BMSServices;

class UI_DroneFreeLevelUp : public UIBase {
  public:
    TW_CLASS_NAME(UI_DroneFreeLevelUp)

    static constexpr const char* kTakenEvent = "ad_coin";

    void Init() override;
    void OnOpen() override { UIBase::OnOpen(); }
    void OnClose() override { UIBase::OnClose(); }

    void SetCallBack(CallBack<> cb) { callBack = std::move(cb); }
    /// Plays a rewarded advert; the level-up runs only with its reward.
    void ContinueOnClick();
    /// The advert's reward: runs the level-up once, closes and sends "ad_coin".
    void Continue();
    void BackOnClick() { CloseSelf(); }
    void CloseSelf();

    engine::Ref<engine::Button> continueButton;
    engine::Ref<engine::Button> backButton;
    /// The video mark on the continue button, shown when the free reward is a video (optional).
    engine::Ref<engine::SceneObject> videoIconObject;

    CallBack<> callBack;
    BMSServices* bmsServices = nullptr;
};
