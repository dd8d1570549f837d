/*
 * Fills a screen label with its language text, at once if the launcher has finished loading,
 * otherwise when it signals that it has.
 */
#include "tables/LanguageText.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "framework/GameLanuncher.h"
#include "tables/LanguageServices.h"

void LanguageText::Created() {
    text.Reset(Owner().GetComponent<engine::Text>());
}

void LanguageText::FirstFrame() {
    GameLanuncher* launcher = GameLanuncher::Ins;
    if (!launcher) return;
    if (launcher->allProgramLoadDone) {
        Fill();
        return;
    }
    // Any earlier subscription is dropped first, so one wait at most is pending; it ends after the
    // first true value.
    loadedDB.Dispose();
    loadedDB = launcher->SubAsyncLoaded()
                   .Where([](const bool& loaded) { return loaded; })
                   .Subscribe([this](const bool&) {
                       Fill();
                       loadedDB.Dispose();
                   });
}

void LanguageText::Fill() {
    GameLanuncher* launcher = GameLanuncher::Ins;
    if (!launcher) return;
    languageServices = launcher->GetService<LanguageServices>();
    if (!languageServices) return;
    // The label is fetched through its reference at each fill and skipped when it is null.
    if (engine::Text* label = text.Get()) label->text = languageServices->GetLanguage(languageID);
}
