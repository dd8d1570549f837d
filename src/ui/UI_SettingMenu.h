#pragma once
// The settings window, opened by the HUD's settings button: the music switch (kept in the save
// record), the quit button with its confirmation panel, and a debug button for testers that only
// the remote configuration shows.
#include "engine/core/Ref.h"
#include "framework/ServiceBase.h"
#include "ui/UIBase.h"

namespace engine {
class Button;
class SceneObject;
class Toggle;
}  // namespace engine
class AudioManager;
class BMSServices;
class UserDataServices;

class UI_SettingMenu : public UIBase {
  public:
    TW_CLASS_NAME(UI_SettingMenu)

    /// Gold, wood and stone the debug button grants per press.
    static constexpr int kDebugGrant = 1000;

    /// Services, the toggle and button handlers; the debug button shown exactly when the remote
    /// configuration's Debug is 1 (decided once per load).
    void Init() override;
    /// Confirmation hidden; the toggle shows the saved music setting.
    void OnOpen() override;
    void OnClose() override;

    /// The music switch changed: saved in the record and applied to the music.
    void AudioToggleOnClick(bool isOn);
    void CloseOnClick() { CloseSelf(); }
    /// No action: there is no privacy text to show yet.
    void PrivacyOnClick() {}
    /// Shows the quit confirmation.
    void QuitGameOnClick();
    void QuitContinueOnClick() { QuitGame(); }
    void BackToGameOnClick() { CloseSelf(); }
    /// The advertising SDK's debugging screen, then 1000 gold, wood and stone.
    void DebugOnClick();

    /// Ends the application through the host's quit, so the quit notification writes the records.
    /// The one way the game ends itself: anything that must hold or check a quit goes here.
    void QuitGame();
    void CloseSelf();

    BMSServices* bmsServices = nullptr;
    UserDataServices* userDataServices = nullptr;
    engine::Ref<AudioManager> audioManager;

    // Editor values.
    engine::Ref<engine::Toggle> audioToggle;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> privacyButton;
    engine::Ref<engine::Button> quitGameButton;
    engine::Ref<engine::Button> debugButton;
    engine::Ref<engine::Button> quitContinueButton;
    engine::Ref<engine::Button> backToGameButton;
    engine::Ref<engine::SceneObject> propGroup;
};
