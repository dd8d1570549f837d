/*
 * Fills a world text with its language text once the launcher has loaded everything, either in the
 * first frame or when the loaded signal arrives.
 */
#include "tables/LanguageTMP.h"

#include "engine/core/SceneObject.h"
#include "engine/render/WorldText.h"
#include "framework/GameLanuncher.h"
#include "tables/LanguageServices.h"

void LanguageTMP::Created() {
    text.Reset(Owner().GetComponent<engine::WorldText>());
}

void LanguageTMP::FirstFrame() {
    GameLanuncher* launcher = GameLanuncher::Ins;
    if (!launcher) return;
    if (launcher->allProgramLoadDone) {
        Fill();
        return;
    }
    loadedDB.Dispose();
    // Only a true value counts as loaded; the subscription ends itself after that one fill.
    loadedDB = launcher->SubAsyncLoaded()
                   .Where([](const bool& loaded) { return loaded; })
                   .Subscribe([this](const bool&) {
                       Fill();
                       loadedDB.Dispose();
                   });
}

void LanguageTMP::Fill() {
    GameLanuncher* launcher = GameLanuncher::Ins;
    if (!launcher) return;
    languageServices = launcher->GetService<LanguageServices>();
    // Without the launcher, the service or the label, the text stays as it was.
    if (!languageServices) return;
    if (engine::WorldText* label = text.Get()) label->text = languageServices->GetLanguage(languageID);
}
