#pragma once
// One row of "Store_LanguageConfig": a text in both of the game's languages.
#include <string>

#include "engine/core/Json.h"

struct LanguageConfig {
    std::string ID;  ///< the key, mostly a decimal number written as text ("10013")
    std::string Chinese;
    std::string English;
};
TW_JSON_FIELDS(LanguageConfig, ID, Chinese, English)
