#pragma once
// The language table: every text the player reads, in Chinese and English, by key.
#include <map>
#include <string>

#include "framework/ServiceBase.h"
#include "tables/LanguageConfig.h"

class GameLanuncher;

class LanguageServices : public ServiceBase {
  public:
    TW_CLASS_NAME(LanguageServices)

    void Init() override;
    void OnStart() override;

    /// The text of `key` in the game's language; a missing key logs an error and gives "".
    std::string GetLanguage(const std::string& key) const;
    /// The same for a numeric key, written in decimal.
    std::string GetLanguage(int id) const { return GetLanguage(std::to_string(id)); }

    std::map<std::string, LanguageConfig> languageConfigDIC;

  private:
    GameLanuncher* launcher_ = nullptr;
};
