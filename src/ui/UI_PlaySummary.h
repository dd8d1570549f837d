#pragma once
// The summary of the player's first playthrough: time played, trees felled, stones broken, fish
// caught, fruit shaken, tasks handed in and gold earned. The closing celebration opens it once,
// when everything is open; the settings window opens it at any time (before the end it shows the
// figures so far, after it the figures as they stood at the end).
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "framework/ServiceBase.h"
#include "save/PlaySummaryData.h"
#include "ui/base/UIBase.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
class LanguageServices;
class UserDataServices;

class UI_PlaySummary : public UIBase {
  public:
    TW_CLASS_NAME(UI_PlaySummary)

    static constexpr const char* kCaptionKey = "12001";         ///< "My journey"
    static constexpr const char* kClosingCaptionKey = "12002";  ///< "You did it!"
    static constexpr const char* kSoFarKey = "12003";          ///< the line above the figures, before the end
    static constexpr const char* kFinishedKey = "12004";       ///< the same after the end
    static constexpr const char* kClosingKey = "12014";        ///< the same at the closing celebration
    static constexpr const char* kHoursFormatKey = "12012";    ///< {0} hours, {1} minutes
    static constexpr const char* kMinutesFormatKey = "12013";  ///< {0} minutes

    void Init() override;
    /// Fills every figure from the record as it stands now.
    void OnOpen() override;
    void OnClose() override;
    void OnLanguageChanged() override { FillTexts(); }

    /// The opener's choice before OnOpen: the closing celebration's caption and line, or the
    /// usual ones. Kept until the next call.
    void SetClosing(bool closing) { closing_ = closing; }
    bool Closing() const { return closing_; }

    /// Seconds as the window shows them ("1 h 05 min", "42 min") in the current language.
    static std::string PlayTimeText(int seconds, const LanguageServices& language);
    /// A figure with its thousands grouped ("12,480").
    static std::string GroupedNumber(int value);

    void CloseSelf();

    // Editor values.
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> subtitleText;
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::Text> treesText;
    engine::Ref<engine::Text> stonesText;
    engine::Ref<engine::Text> fishText;
    engine::Ref<engine::Text> fruitText;
    engine::Ref<engine::Text> tasksText;
    engine::Ref<engine::Text> goldText;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> continueButton;

    UserDataServices* userDataServices = nullptr;
    LanguageServices* languageServices = nullptr;

  private:
    void FillTexts();

    bool closing_ = false;
};
