#include "ui/UI_SettingMenu.h"

#include "ads/SDKManager.h"
#include "audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "framework/GameLanuncher.h"
#include "player/GameManager.h"
#include "save/UserDataServices.h"
#include "tables/BMSServices.h"
#include "ui/UIManager.h"

void UI_SettingMenu::Init() {
    UIBase::Init();
    if (GameLanuncher* launcher = GameLanuncher::Ins) {
        bmsServices = launcher->GetService<BMSServices>();
        userDataServices = launcher->GetService<UserDataServices>();
        audioManager.Reset(launcher->GetManager<AudioManager>());
    }

    // The widgets may outlive a released window: every handler holds it weakly.
    engine::Ref<UI_SettingMenu> self(this);
    if (engine::Toggle* toggle = audioToggle.Get())
        toggle->onValueChanged.AddListener([self](bool isOn) {
            if (UI_SettingMenu* w = self.Get()) w->AudioToggleOnClick(isOn);
        });
    auto attach = [&self](const engine::Ref<engine::Button>& button, void (UI_SettingMenu::*handler)()) {
        if (engine::Button* b = button.Get())
            b->onClick.AddListener([self, handler] {
                if (UI_SettingMenu* w = self.Get()) (w->*handler)();
            });
    };
    attach(closeButton, &UI_SettingMenu::CloseOnClick);
    attach(privacyButton, &UI_SettingMenu::PrivacyOnClick);
    attach(quitGameButton, &UI_SettingMenu::QuitGameOnClick);
    attach(debugButton, &UI_SettingMenu::DebugOnClick);
    attach(quitContinueButton, &UI_SettingMenu::QuitContinueOnClick);
    attach(backToGameButton, &UI_SettingMenu::BackToGameOnClick);

    const bool debug = bmsServices && bmsServices->bmsConfig.Debug == 1;
    if (engine::Button* b = debugButton.Get()) b->Owner().SetActive(debug);
}

void UI_SettingMenu::OnOpen() {
    UIBase::OnOpen();
    if (engine::SceneObject* group = propGroup.Get()) group->SetActive(false);
    if (engine::Toggle* toggle = audioToggle.Get())
        if (userDataServices) toggle->SetIsOn(userDataServices->MusicEnable());
}

void UI_SettingMenu::OnClose() {
    UIBase::OnClose();
}

void UI_SettingMenu::AudioToggleOnClick(bool isOn) {
    if (userDataServices) userDataServices->SetMusicEnable(isOn);
    if (AudioManager* audio = audioManager.Get()) audio->SwitchMusic(isOn);
}

void UI_SettingMenu::QuitGameOnClick() {
    if (engine::SceneObject* group = propGroup.Get()) group->SetActive(true);
}

void UI_SettingMenu::DebugOnClick() {
    if (SDKManager* sdk = SDKManager::ins) sdk->ShowMediationDebugger();
    if (!userDataServices) return;
    userDataServices->UtilityCurvesResources(kDebugGrant, UserResourcesType::Gold);
    userDataServices->UtilityCurvesResources(kDebugGrant, UserResourcesType::Wood);
    userDataServices->UtilityCurvesResources(kDebugGrant, UserResourcesType::Stone);
}

void UI_SettingMenu::QuitGame() {
    GameLanuncher* launcher = GameLanuncher::Ins;
    if (!launcher || !launcher->Env().quitApplication) {
        engine::Log::Error("quit: this host gives the game no way to end itself");
        return;
    }
    // A save that cannot be written holds the quit once, with a toast that says so.
    if (GameManager* game = launcher->GetManager<GameManager>(); game && !game->SaveBeforeQuit()) return;
    engine::Log::Info("quit: the player left from the settings window");
    launcher->Env().quitApplication();
}

void UI_SettingMenu::CloseSelf() {
    if (UIManager* m = uIManager.Get()) m->CloseWindows<UI_SettingMenu>();
}
