/*
 * Applies each setting to the live object that owns it (audio manager, language service, main
 * canvas) and copies the choice into the preferences held by the game environment. The handlers
 * raise preferencesChanged_, and OnClose turns that into at most one write per visit. The music
 * switch takes another path, straight into the save record through the user data service. Opening
 * the window works the other way round, setting widgets and marks from the live state. Init must
 * run first, since it fetches the services that later calls use unchecked.
 */
#include "ui/UI_SettingMenu.h"

#include "ads/SDKManager.h"
#include "audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "framework/GameLookup.h"
#include "player/GameManager.h"
#include "save/PreferencesData.h"
#include "save/PreferencesStore.h"
#include "save/UserDataServices.h"
#include "tables/BMSServices.h"
#include "tables/LanguageServices.h"
#include "ui/UI_PlaySummary.h"
#include "ui/base/UIManager.h"

namespace {

// May be null; callers check, and without preferences a choice still applies but is not kept.
PreferencesData* Preferences() {
    return Game().Env().preferences;
}

// A button that is not in the layout, or has no "Selected" child, is skipped.
void MarkSelected(const engine::Ref<engine::Button>& button, bool selected) {
    if (engine::Button* b = button.Get())
        if (engine::SceneObject* mark = b->Owner().Find("Selected")) mark->SetActive(selected);
}

}  // namespace

void UI_SettingMenu::Init() {
    UIBase::Init();
    bmsServices = &Game().Service<BMSServices>();
    userDataServices = &Game().Service<UserDataServices>();
    languageServices = &Game().Service<LanguageServices>();
    audioManager.Reset(&Game().Manager<AudioManager>());

    // The widgets may outlive a released window: every handler holds it weakly.
    engine::Ref<UI_SettingMenu> self(this);
    if (engine::Toggle* toggle = audioToggle.Get())
        toggle->onValueChanged.AddListener([self](bool isOn) {
            if (UI_SettingMenu* w = self.Get()) w->AudioToggleOnClick(isOn);
        });
    // One helper serves every handler without arguments. It borrows self by reference, which holds
    // because it is called only inside Init; the listener it stores copies both self and the
    // member pointer.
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
    attach(summaryButton, &UI_SettingMenu::SummaryOnClick);
    // The init-capture gives each listener its own copy of the language, as a structured binding
    // cannot be captured by plain name before C++20.
    for (auto [button, language] : {std::pair{cnButton, Language::CN}, std::pair{enButton, Language::EN}})
        if (engine::Button* b = button.Get())
            b->onClick.AddListener([self, language = language] {
                if (UI_SettingMenu* w = self.Get()) w->LanguageOnClick(language);
            });
    // textSizeButtons takes its length from kTextSizes, so one index is valid for both and button
    // i always stands for size i.
    for (size_t i = 0; i < kTextSizes.size(); ++i)
        if (engine::Button* b = textSizeButtons[i].Get())
            b->onClick.AddListener([self, percent = kTextSizes[i]] {
                if (UI_SettingMenu* w = self.Get()) w->TextSizeOnClick(percent);
            });
    auto attachSlider = [&self](const engine::Ref<engine::Slider>& slider,
                                void (UI_SettingMenu::*handler)(float)) {
        if (engine::Slider* s = slider.Get())
            s->onValueChanged.AddListener([self, handler](float value) {
                if (UI_SettingMenu* w = self.Get()) (w->*handler)(value);
            });
    };
    attachSlider(musicSlider, &UI_SettingMenu::MusicVolumeOnChanged);
    attachSlider(effectsSlider, &UI_SettingMenu::EffectsVolumeOnChanged);

    const bool debug = bmsServices->bmsConfig.Debug == 1;
    if (engine::Button* b = debugButton.Get()) b->Owner().SetActive(debug);
}

void UI_SettingMenu::OnOpen() {
    UIBase::OnOpen();
    // Hidden on every opening because the panel's back button closes the whole window without
    // hiding the panel itself.
    if (engine::SceneObject* group = propGroup.Get()) group->SetActive(false);
    if (engine::Toggle* toggle = audioToggle.Get()) toggle->SetIsOn(userDataServices->MusicEnable());
    ShowVolumes();
    OnLanguageChanged();
    MarkTextSize();
}

void UI_SettingMenu::OnClose() {
    UIBase::OnClose();
    // Written once per visit rather than at every step of a slider; the quit writes them too.
    if (preferencesChanged_ && Game().Env().store && Preferences())
        PreferencesStore::Save(*Game().Env().store, *Preferences());
    // Cleared so that the next visit writes only if it changes something itself.
    preferencesChanged_ = false;
}

void UI_SettingMenu::OnLanguageChanged() {
    const Language shown = languageServices->CurrentLanguage();
    MarkSelected(cnButton, shown == Language::CN);
    MarkSelected(enButton, shown == Language::EN);
}

// A percentage that PreferencesStore does not accept falls back to 100, so the scale becomes 1.0;
// 125 gives 1.25.
void UI_SettingMenu::ApplyTextSize(engine::Canvas& canvas, int percent) {
    canvas.textScale = static_cast<float>(PreferencesStore::IsTextSize(percent) ? percent : 100) / 100.0f;
}

void UI_SettingMenu::LanguageOnClick(Language language) {
    if (PreferencesData* preferences = Preferences()) {
        // Any language other than EN is stored as "cn".
        preferences->language = language == Language::EN ? "en" : "cn";
        preferencesChanged_ = true;
    }
    // Every label, this window's marks included, refills before this returns.
    languageServices->SetLanguage(language);
}

void UI_SettingMenu::MusicVolumeOnChanged(float value) {
    // SetVolumes takes both volumes at once, so the one that did not move is passed back as it
    // stands.
    if (AudioManager* audio = audioManager.Get()) audio->SetVolumes(value, audio->EffectsVolume());
    KeepVolumes();
}

void UI_SettingMenu::EffectsVolumeOnChanged(float value) {
    if (AudioManager* audio = audioManager.Get()) audio->SetVolumes(audio->MusicVolume(), value);
    KeepVolumes();
}

void UI_SettingMenu::TextSizeOnClick(int percent) {
    UIManager* ui = uIManager.Get();
    if (engine::Canvas* canvas = ui ? ui->mainCanvas.Get() : nullptr) ApplyTextSize(*canvas, percent);
    if (PreferencesData* preferences = Preferences()) {
        preferences->textSize = percent;
        preferencesChanged_ = true;
    }
    engine::Log::Info("text size " + std::to_string(percent) + "%");
    // Has to follow ApplyTextSize, because the marks are worked out from the canvas scale and not
    // from percent.
    MarkTextSize();
}

void UI_SettingMenu::ShowVolumes() {
    const AudioManager* audio = audioManager.Get();
    if (!audio) return;
    // Set without notifying: a notification would run the volume handlers, which raise
    // preferencesChanged_ and cause a write on closing although the player moved nothing.
    if (engine::Slider* s = musicSlider.Get()) s->SetValueWithoutNotify(audio->MusicVolume());
    if (engine::Slider* s = effectsSlider.Get()) s->SetValueWithoutNotify(audio->EffectsVolume());
}

void UI_SettingMenu::MarkTextSize() {
    UIManager* ui = uIManager.Get();
    const engine::Canvas* canvas = ui ? ui->mainCanvas.Get() : nullptr;
    // Adding 0.5 before the cast rounds to the nearest percent, so a product just under 125 still
    // matches the 125 button. Without a canvas the 100 button is marked.
    const int shown = canvas ? static_cast<int>(canvas->textScale * 100.0f + 0.5f) : 100;
    for (size_t i = 0; i < kTextSizes.size(); ++i) MarkSelected(textSizeButtons[i], kTextSizes[i] == shown);
}

// Reads the volumes back from the audio manager, so the preferences hold what it reports and not
// the raw slider value. If the manager or the preferences are absent, the changed flag stays as it
// was.
void UI_SettingMenu::KeepVolumes() {
    const AudioManager* audio = audioManager.Get();
    PreferencesData* preferences = Preferences();
    if (!audio || !preferences) return;
    preferences->musicVolume = audio->MusicVolume();
    preferences->effectsVolume = audio->EffectsVolume();
    preferencesChanged_ = true;
}

void UI_SettingMenu::AudioToggleOnClick(bool isOn) {
    // This setting belongs to the save record, so preferencesChanged_ is left alone and OnClose
    // has nothing to write for it.
    userDataServices->SetMusicEnable(isOn);
    if (AudioManager* audio = audioManager.Get()) audio->SwitchMusic(isOn);
}

void UI_SettingMenu::QuitGameOnClick() {
    // Only shows the panel; the quit itself starts from the panel's continue button, through
    // QuitGame.
    if (engine::SceneObject* group = propGroup.Get()) group->SetActive(true);
}

void UI_SettingMenu::SummaryOnClick() {
    // The closing choice in the summary window lasts until the next SetClosing call, so this
    // opener states its own instead of relying on the default.
    if (UIManager* m = uIManager.Get())
        m->OpenWindowsAsync<UI_PlaySummary>().Subscribe(
            [](UI_PlaySummary* const& w) { w->SetClosing(false); });
}

void UI_SettingMenu::DebugOnClick() {
    Game().Adverts().ShowMediationDebugger();
    userDataServices->UtilityCurvesResources(kDebugGrant, UserResourcesType::Gold);
    userDataServices->UtilityCurvesResources(kDebugGrant, UserResourcesType::Wood);
    userDataServices->UtilityCurvesResources(kDebugGrant, UserResourcesType::Stone);
}

void UI_SettingMenu::QuitGame() {
    // Checked before the save, so a host that offers no quit gets the log line and no save is
    // attempted.
    if (!Game().Env().quitApplication) {
        engine::Log::Error("quit: this host gives the game no way to end itself");
        return;
    }
    // A save that cannot be written holds the quit once, with a toast that says so.
    if (!Game().Manager<GameManager>().SaveBeforeQuit()) return;
    // Reached only once SaveBeforeQuit has returned true. When it returns false the window stays
    // open, and the continue button can be pressed again.
    engine::Log::Info("quit: the player left from the settings window");
    Game().Env().quitApplication();
}

void UI_SettingMenu::CloseSelf() {
    if (UIManager* m = uIManager.Get()) m->CloseWindows<UI_SettingMenu>();
}
