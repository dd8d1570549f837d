/*
 * Loads the language table into a map and gives the text of a key in the current language. That
 * language is held by the game object, not here, so lookups and switches work on the same value.
 */
#include "tables/LanguageServices.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "framework/GameLookup.h"
#include "tables/TableLoading.h"

void LanguageServices::Init() {
    ExpectAsyncLoads(1);
    languageConfigDIC.clear();
    engine::AssetStore& assets = *Game().Env().assets;
    const std::string key = "Store_LanguageConfig";
    LoadTable<LanguageConfig>(assets, key,
                              [this, key, path = assets.PathForKey(key)](std::vector<LanguageConfig> rows) {
                                  StoreRowsById(languageConfigDIC, std::move(rows), key, path,
                                                [](const LanguageConfig& r) { return r.ID; });
                                  CheckAsyncLoadDone();
                              });
}

std::string LanguageServices::GetLanguage(const std::string& key) const {
    auto it = languageConfigDIC.find(key);
    if (it == languageConfigDIC.end()) {
        engine::Log::Error("语言表中没有此关键字: " + key);
        return {};
    }
    switch (CurrentLanguage()) {
        case Language::CN:
            return it->second.Chinese;
        case Language::EN:
            return it->second.English;
    }
    // Reached if the language is neither of the two cases; the text is then empty.
    return {};
}

Language LanguageServices::CurrentLanguage() const {
    return Game().TextLanguage();
}

void LanguageServices::SetLanguage(Language language) {
    if (Game().TextLanguage() == language) return;
    // The new language must be set before it is published: subscribers such as LocalisedLabel call
    // GetLanguage during OnNext and would otherwise refill with the old text.
    Game().SetTextLanguage(language);
    engine::Log::Info(std::string("text language switched to ") +
                      (language == Language::EN ? "English" : "Chinese"));
    languageOnChanged.OnNext(language);
}
