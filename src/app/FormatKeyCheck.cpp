/*
 * Compares the placeholders in language texts with the number of values the code supplies. It
 * first builds a list of keys with their counts, mostly from constants of the classes that use
 * them, so a changed key is followed here by itself. It then indexes the language table by key and
 * tests both language columns of each listed row.
 */
#include "app/FormatKeyCheck.h"

#include <map>

#include "engine/assets/AssetStore.h"
#include "guide/NextGoal.h"
#include "tables/LanguageConfig.h"
#include "ui/AdvertOverlay.h"
#include "ui/PlaythroughWatch.h"
#include "ui/UI_ChestReward.h"
#include "ui/UI_DroneLevelUpItem.h"
#include "ui/UI_NpcTalk.h"
#include "ui/UI_Packer.h"
#include "ui/UI_PlaySummary.h"
#include "ui/UI_UnLockBuilding.h"

namespace {

struct FormatKey {
    std::string key;
    int placeholders;  ///< {0} to {n-1}
};

}  // namespace

void CheckFormatKeys(engine::AssetStore& assets, std::vector<std::string>& problems) {
    // Numeric keys are turned into text because the rows below are looked up by text. The count
    // must be kept in step by hand with what the code passes.
    std::vector<FormatKey> keys = {
        {std::to_string(UI_Packer::kSellQuestionKey), 1},
        {std::to_string(UI_Packer::kDiscardQuestionKey), 1},
        {UI_ChestReward::kRewardTextKey, 2},
        {std::to_string(UI_DroneLevelUpItem::kCountFormatKey), 3},
        {std::to_string(UI_DroneLevelUpItem::kSpeedFormatKey), 3},
        {std::to_string(UI_DroneLevelUpItem::kCountMaxFormatKey), 2},
        {std::to_string(UI_DroneLevelUpItem::kSpeedMaxFormatKey), 2},
        {AdvertOverlay::kCountdownKey, 1},
    };
    for (const char* key : UI_ChestReward::kResourceRewardKeys) keys.push_back({key, 1});
    for (const auto& [key, count] : NextGoalFormatKeys()) keys.push_back({key, count});
    keys.push_back({UI_NpcTalk::kCannotHandInKey, 1});
    keys.push_back({UI_UnLockBuilding::kMissingKey, 1});
    keys.push_back({UI_PlaySummary::kHoursFormatKey, 2});
    keys.push_back({UI_PlaySummary::kMinutesFormatKey, 1});
    // These texts are shown as they are, so a count of 0 makes any placeholder from {0} to {9} a
    // fault.
    for (const char* key :
         {UI_PlaySummary::kCaptionKey, UI_PlaySummary::kClosingCaptionKey, UI_PlaySummary::kSoFarKey,
          UI_PlaySummary::kFinishedKey, UI_PlaySummary::kClosingKey, PlaythroughWatch::kFinishedToastKey})
        keys.push_back({key, 0});
    const engine::JsonAsset table = assets.ReadJsonNow("Store_LanguageConfig");
    if (!table.ok || !table.json.is_array()) return;  // the table check names that fault
    // Points into the table read above, which must therefore stay alive and unchanged while the
    // rows are used. If two rows share a key, the later one is checked.
    std::map<std::string, const engine::Json*> rows;
    for (const engine::Json& row : table.json)
        if (row.is_object() && row.contains("ID")) rows[LanguageKeyOf(row["ID"])] = &row;
    for (const FormatKey& f : keys) {
        auto it = rows.find(f.key);
        if (it == rows.end()) {
            // A missing key gets one line, and its columns are not looked at.
            problems.push_back("Store_LanguageConfig: key " + f.key +
                               " is missing; the game fills it in code");
            continue;
        }
        for (const char* column : {"Chinese", "English"}) {
            // An absent column reads as empty text, so every placeholder the key needs is then
            // reported as lacking.
            const std::string text = it->second->value(column, std::string());
            for (int i = 0; i < 10; ++i) {
                const bool has = text.find("{" + std::to_string(i) + "}") != std::string::npos;
                // Presence must agree with need. With a count of 2, the text "{0} of {2}" passes
                // at 0, lacks {1} and has {2} too many, giving two lines. Order and repeats do not
                // matter.
                if (has == (i < f.placeholders)) continue;
                problems.push_back("Store_LanguageConfig: key " + f.key + " (" + column + ") \"" + text +
                                   "\" " +
                                   (has ? "has {" + std::to_string(i) + "}, which the game does not fill"
                                        : "lacks {" + std::to_string(i) + "}, which the game fills"));
            }
        }
    }
}
