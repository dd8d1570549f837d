/*
 * Trades a watched advert for a callback handed in beforehand. Init wires the buttons and sets the
 * video mark; the continue button then asks for an advert, whose reward leads to Continue, which
 * runs the stored callback, closes the window and reports the event.
 */
#include "ui/UI_DroneFreeLevelUp.h"

#include "ads/SDKManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "framework/GameLookup.h"
#include "tables/BMSServices.h"
#include "ui/base/UIManager.h"

void UI_DroneFreeLevelUp::Init() {
    UIBase::Init();
    bmsServices = &Game().Service<BMSServices>();
    if (engine::Button* b = continueButton.Get()) b->onClick.AddListener([this] { ContinueOnClick(); });
    if (engine::Button* b = backButton.Get()) b->onClick.AddListener([this] { BackOnClick(); });
    if (engine::SceneObject* mark = videoIconObject.Get()) mark->SetActive(bmsServices->FreeRewardIsVideo());
}

void UI_DroneFreeLevelUp::ContinueOnClick() {
    // The reward arrives later, so the window is looked up again then instead of being used
    // through a raw pointer.
    engine::Ref<UI_DroneFreeLevelUp> self(this);
    Game().Adverts().ShowRewardedAd([self] {
        if (UI_DroneFreeLevelUp* offer = self.Get()) offer->Continue();
    });
}

void UI_DroneFreeLevelUp::Continue() {
    // Taken out first, so that the level-up is granted once per advert.
    CallBack<> levelUp = std::move(callBack);
    // Cleared explicitly, since a move need not leave its source empty.
    callBack = nullptr;
    if (levelUp) levelUp();
    CloseSelf();
    Game().Adverts().GAEvent(kTakenEvent);
}

void UI_DroneFreeLevelUp::CloseSelf() {
    if (UIManager* m = uIManager.Get()) m->CloseWindows<UI_DroneFreeLevelUp>();
}
