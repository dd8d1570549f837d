#pragma once
// The hint window: the title and text of the hint sign the player just read. The player's hint
// interaction hands it the sign's two language keys before it opens.
#include <string>

#include "engine/core/Ref.h"
#include "framework/ServiceBase.h"
#include "player/PlayerWindows.h"
#include "ui/base/UIBase.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
class LanguageServices;

class UI_TipsMenu : public UIBase, public SignWindowView {
  public:
    TW_CLASS_NAME(UI_TipsMenu)

    void Init() override;
    /// Fills the title and the text from the keys last given.
    void OnOpen() override;
    void OnClose() override { UIBase::OnClose(); }
    /// The sign's title and text again, in the new language.
    void OnLanguageChanged() override { FillTexts(); }

    /// Keeps the sign's title and text keys (called by the opener before OnOpen).
    void SetTipsLanguage(const std::string& tileLanguage, const std::string& language) override;
    void CloseSelf();

    std::string tileLanguageID;
    std::string languageID;
    engine::Ref<engine::Text> tileText;
    engine::Ref<engine::Text> desText;
    engine::Ref<engine::Button> closeButton;
    LanguageServices* languageServices = nullptr;

  private:
    void FillTexts();
};

// The player opens this window by the name SignWindowView gives.
static_assert(UI_TipsMenu::kClassName == SignWindowView::kClassName, "SignWindowView names another class");
