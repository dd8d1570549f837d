/*
 * Carries the offer from tap to grant: the reward button asks for an advert, whose callback adds
 * the prop, closes the window and sends the event. The close and back buttons share one handler
 * that grants nothing. Callbacks look the window up again when they run, since a button or an
 * advert may outlast it.
 */
#include "ui/UI_GetCollectMapResources.h"

#include "ads/SDKManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/GameLookup.h"
#include "player/JoystickRoot.h"
#include "save/UserDataServices.h"
#include "tables/BMSServices.h"
#include "ui/UI_ControlMenu.h"
#include "ui/base/UIManager.h"

void UI_GetCollectMapResources::Init() {
    UIBase::Init();
    bmsServices = &Game().Service<BMSServices>();
    userDataServices = &Game().Service<UserDataServices>();
    engine::Ref<UI_GetCollectMapResources> self(this);
    auto close = [self] {
        if (UI_GetCollectMapResources* w = self.Get()) w->CloseSelf();
    };
    if (engine::Button* b = closeButton.Get()) b->onClick.AddListener(close);
    if (engine::Button* b = backButton.Get()) b->onClick.AddListener(close);
    if (engine::Button* b = getRewardButton.Get())
        b->onClick.AddListener([self] {
            if (UI_GetCollectMapResources* w = self.Get()) w->GetRewardOnClick();
        });
    const bool video = bmsServices->FreeRewardIsVideo();
    if (engine::SceneObject* mark = videoIconObject.Get()) {
        mark->SetActive(video);
        if (video)
            if (engine::RectTransform* label = videoTextRect.Get()) {
                // The label gives up 40 of its width and moves 20 to the right, so with a centred
                // pivot its right edge stays and the room opens on the left. Both changes are
                // relative to the current values, so this must run once per window.
                label->sizeDelta.x -= kVideoMarkWidth;
                label->anchoredPosition.x += kVideoMarkWidth / 2;
            }
    }
}

void UI_GetCollectMapResources::OnOpen() {
    UIBase::OnOpen();
    UIManager* manager = uIManager.Get();
    // Without a manager or a HUD there is no joystick to reset, and the window opens all the same.
    UI_ControlMenu* hud = manager ? manager->GetWindows<UI_ControlMenu>() : nullptr;
    if (JoystickRoot* joystick = hud ? hud->joystickRoot.Get() : nullptr) joystick->ReSetJoystick();
}

void UI_GetCollectMapResources::GetRewardOnClick() {
    engine::Ref<UI_GetCollectMapResources> self(this);
    Game().Adverts().ShowRewardedAd([self] {
        if (UI_GetCollectMapResources* w = self.Get()) w->GetProp();
    });
}

void UI_GetCollectMapResources::GetProp() {
    userDataServices->AddProp(UserDataServices::Const_CollectAllResourcePropID, 1);
    CloseSelf();
    Game().Adverts().GAEvent(kGrantedEvent);
}

void UI_GetCollectMapResources::CloseSelf() {
    if (UIManager* m = uIManager.Get()) m->CloseWindows<UI_GetCollectMapResources>();
}
