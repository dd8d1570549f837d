#pragma once
// A label that shows the text of a fixed language key, filled once start-up has ended (at once
// when it starts later than that) and again on every language switch, shown or not, so a window
// opened later never shows the old language. `Label` is the label component on the same object: a
// screen label (LanguageText) or world text (LanguageTMP).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/rx/Subscription.h"
#include "framework/GameLookup.h"
#include "tables/LanguageServices.h"

template <typename Label>
class LocalisedLabel : public engine::Component {
  public:
    int languageID = 0;
    engine::Ref<Label> text;
    LanguageServices* languageServices = nullptr;
    engine::rx::Subscription loadedDB;
    engine::rx::Subscription languageDB;

  protected:
    void Created() override { text.Reset(Owner().template GetComponent<Label>()); }

    void FirstFrame() override {
        if (Game().Loaded()) {
            Fill();
            return;
        }
        loadedDB.Dispose();
        loadedDB = Game()
                       .SubLoaded()
                       .Where([](const bool& loaded) { return loaded; })
                       .Subscribe([this](const bool&) {
                           Fill();
                           loadedDB.Dispose();
                       });
    }

    void Destroyed() override {
        loadedDB.Dispose();
        languageDB.Dispose();
    }

  private:
    void Fill() {
        languageServices = &Game().Service<LanguageServices>();
        if (Label* label = text.Get()) label->text = languageServices->GetLanguage(languageID);
        if (!languageDB)
            languageDB =
                languageServices->SubLanguageOnChanged().Subscribe([this](const Language&) { Fill(); });
    }
};
