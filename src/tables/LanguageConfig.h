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

/// The key a row's raw "ID" cell names: its text, or a whole number written as text; "" for
/// anything else. For the checks that read the language table before it is loaded.
inline std::string LanguageKeyOf(const engine::Json& id) {
    if (id.is_string()) return id.get<std::string>();
    if (id.is_number_integer()) return std::to_string(id.get<long long>());
    return {};
}
