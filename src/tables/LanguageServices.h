#pragma once
// The language table: every text the player reads, in Chinese and English, by key. The game's
// language may be switched while it runs (the settings window): the switch is published on a
// stream, so labels and windows that filled a text fill it again at once.
#include <map>
#include <string>

#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "framework/Language.h"
#include "framework/ServiceBase.h"
#include "tables/LanguageConfig.h"

class LanguageServices : public ServiceBase {
  public:
    TW_CLASS_NAME(LanguageServices)

    void Init() override;

    /// The text of `key` in the game's language; a missing key logs an error and gives "".
    std::string GetLanguage(const std::string& key) const;
    /// The same for a numeric key, written in decimal.
    std::string GetLanguage(int id) const { return GetLanguage(std::to_string(id)); }

    /// The language texts are given in now.
    Language CurrentLanguage() const;
    /// Makes `language` the game's language, then publishes it, so every subscriber refills its
    /// texts before this returns. Choosing the language already shown publishes nothing.
    void SetLanguage(Language language);
    /// Every switch from now on, with the new language (subscribers run synchronously).
    engine::rx::Observable<Language> SubLanguageOnChanged() const { return languageOnChanged.AsObservable(); }

    std::map<std::string, LanguageConfig> languageConfigDIC;

  private:
    engine::rx::Subject<Language> languageOnChanged;
};
