/*
 * Scans the raw language table once for two rows and copies each complete one into the settings.
 */
#include "app/LoadingTexts.h"

#include "engine/core/Json.h"
#include "tables/LanguageConfig.h"

void LoadingTexts::FromLanguageTable(const std::string& table, GameSettings& settings, std::string* error) {
    // With exceptions off, malformed text parses to a discarded value that is no array, so both
    // built-in texts stay.
    const engine::Json rows = engine::Json::parse(table, nullptr, false);
    bool title = false, caption = false;
    if (rows.is_array()) {
        for (const engine::Json& row : rows) {
            if (!row.is_object() || !row.contains("ID")) continue;
            const std::string key = LanguageKeyOf(row["ID"]);
            if (key != kTitleKey && key != kCaptionKey) continue;
            const std::string cn = row.value("Chinese", std::string());
            const std::string en = row.value("English", std::string());
            // Both languages are needed, so a half-filled row never mixes with built-in text.
            if (cn.empty() || en.empty()) continue;
            if (key == kTitleKey) {
                settings.titleCN = cn;
                settings.titleEN = en;
                title = true;
            } else {
                settings.loadingCaptionCN = cn;
                settings.loadingCaptionEN = en;
                caption = true;
            }
        }
    }
    // If both rows are missing, the message names only the title's.
    if (error && (!title || !caption))
        *error = std::string("the language table has no Chinese and English row ") +
                 (!title ? kTitleKey : kCaptionKey) + "; the built-in text shows";
}
