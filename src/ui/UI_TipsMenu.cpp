/*
 * Stores two language keys and turns them into text when the window opens or the language changes.
 * Keeping keys rather than finished text is what lets the same sign be shown again in another
 * language.
 */
#include "ui/UI_TipsMenu.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/GameLookup.h"
#include "tables/LanguageServices.h"
#include "ui/base/UIManager.h"

void UI_TipsMenu::Init() {
    UIBase::Init();
    languageServices = &Game().Service<LanguageServices>();
    engine::Ref<UI_TipsMenu> self(this);
    if (engine::Button* b = closeButton.Get())
        b->onClick.AddListener([self] {
            if (UI_TipsMenu* w = self.Get()) w->CloseSelf();
        });
}

// Only stores the keys; the labels change at the next FillTexts, so a call on an open window is
// not visible at once.
void UI_TipsMenu::SetTipsLanguage(const std::string& tileLanguage, const std::string& language) {
    tileLanguageID = tileLanguage;
    languageID = language;
}

void UI_TipsMenu::OnOpen() {
    UIBase::OnOpen();
    FillTexts();
}

void UI_TipsMenu::FillTexts() {
    if (engine::Text* t = tileText.Get()) t->text = languageServices->GetLanguage(tileLanguageID);
    if (engine::Text* t = desText.Get()) t->text = languageServices->GetLanguage(languageID);
}

void UI_TipsMenu::CloseSelf() {
    if (UIManager* m = uIManager.Get()) m->CloseWindows<UI_TipsMenu>();
}
