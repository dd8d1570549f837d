#pragma once
// The settings window, opened by the HUD's settings button: the music switch (kept in the save
// record), the quit button with its confirmation panel, and a debug button for testers that only
// the remote configuration shows. Beyond those, the player's own preferences, kept apart from the
// save record: the language (中文 / English), which switches every text on screen at once, the
// music and effect volumes, and the text size (100 %, 125 %, 150 %). Each choice applies at once
// and is written when the window closes (and at quit). The journey button opens the summary of the
// first playthrough (the figures so far until everything is open).
#include <array>

#include "engine/core/Ref.h"
#include "framework/Language.h"
#include "framework/ServiceBase.h"
#include "ui/base/UIBase.h"

namespace engine {
class Button;
class Canvas;
class SceneObject;
class Slider;
class Toggle;
}  // namespace engine
class AudioManager;
class BMSServices;
class LanguageServices;
class UserDataServices;

class UI_SettingMenu : public UIBase {
  public:
    TW_CLASS_NAME(UI_SettingMenu)

    /// Gold, wood and stone the debug button grants per press.
    static constexpr int kDebugGrant = 1000;

    /// Services, the toggle and button handlers; the debug button shown exactly when the remote
    /// configuration's Debug is 1 (decided once per load).
    void Init() override;
    /// Confirmation hidden; the toggle shows the saved music setting, the sliders the volumes,
    /// and the language and text size shown are marked.
    void OnOpen() override;
    /// Writes the preferences when this visit changed any.
    void OnClose() override;
    /// Marks the language now shown.
    void OnLanguageChanged() override;

    /// The text sizes offered, in percent, in the order of their buttons.
    static constexpr std::array<int, 3> kTextSizes{100, 125, 150};
    /// Applies a text size (percent) to every text of the HUD and the windows.
    static void ApplyTextSize(engine::Canvas& canvas, int percent);

    /// A language button: every text switches at once; the choice is kept.
    void LanguageOnClick(Language language);
    /// A volume slider moved (0 to 1): heard at once; the choice is kept.
    void MusicVolumeOnChanged(float value);
    void EffectsVolumeOnChanged(float value);
    /// A text size button (percent): applied at once; the choice is kept.
    void TextSizeOnClick(int percent);

    /// The music switch changed: saved in the record and applied to the music.
    void AudioToggleOnClick(bool isOn);
    void CloseOnClick() { CloseSelf(); }
    /// No action: there is no privacy text to show yet.
    void PrivacyOnClick() {}
    /// Shows the quit confirmation.
    void QuitGameOnClick();
    void QuitContinueOnClick() { QuitGame(); }
    void BackToGameOnClick() { CloseSelf(); }
    /// Opens the summary of the first playthrough over this window.
    void SummaryOnClick();
    /// The advertising SDK's debugging screen, then 1000 gold, wood and stone.
    void DebugOnClick();

    /// Ends the application through the host's quit, so the quit notification writes the records.
    /// The one way the game ends itself: anything that must hold or check a quit goes here.
    void QuitGame();
    void CloseSelf();

    BMSServices* bmsServices = nullptr;
    UserDataServices* userDataServices = nullptr;
    LanguageServices* languageServices = nullptr;
    engine::Ref<AudioManager> audioManager;

    // Editor values.
    engine::Ref<engine::Toggle> audioToggle;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> privacyButton;
    engine::Ref<engine::Button> quitGameButton;
    engine::Ref<engine::Button> debugButton;
    engine::Ref<engine::Button> quitContinueButton;
    engine::Ref<engine::Button> backToGameButton;
    engine::Ref<engine::Button> summaryButton;
    engine::Ref<engine::SceneObject> propGroup;
    // Each language and text size button's child "Selected" marks the one in use.
    engine::Ref<engine::Button> cnButton;
    engine::Ref<engine::Button> enButton;
    engine::Ref<engine::Slider> musicSlider;
    engine::Ref<engine::Slider> effectsSlider;
    std::array<engine::Ref<engine::Button>, kTextSizes.size()> textSizeButtons;

  private:
    void ShowVolumes();
    void MarkTextSize();
    /// The current volumes into the preferences.
    void KeepVolumes();

    bool preferencesChanged_ = false;
};
