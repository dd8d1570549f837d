/*
 * Cross-checks the task and character tables against the text, drop and item tables and appends a
 * message for each gap it finds. The tables are first read into lookups by ID; then the characters
 * and after them the tasks are walked, sharing the text and lines helpers. A table that cannot be
 * read counts as empty, so references into it are reported as lacking. A fault does not end the
 * walk, so one run can report many.
 */
#include "tasks/TaskTextCheck.h"

#include <map>
#include <regex>
#include <set>

#include "engine/assets/AssetStore.h"
#include "tables/DropConfig.h"
#include "tables/ItemConfig.h"
#include "tables/LanguageConfig.h"
#include "tasks/records/TaskConfig.h"
#include "world/records/NpcConfig.h"

namespace {

/// The rows of `key`, quietly: a missing or broken table is reported by the table check.
template <typename Row>
std::vector<Row> Rows(engine::AssetStore& assets, const std::string& key, std::string* path = nullptr) {
    engine::JsonAsset asset = assets.ReadJsonNow(key);
    if (path) *path = asset.path;
    if (!asset.ok || !asset.json.is_array()) return {};
    std::vector<Row> rows;
    // The try block is the loop's body, so a row that does not convert is skipped alone and the
    // rows after it are still read.
    for (const engine::Json& row : asset.json) try {
            rows.push_back(row.get<Row>());
        } catch (const engine::Json::exception&) {
        }
    return rows;
}

}  // namespace

void CheckTaskTexts(engine::AssetStore& assets, std::vector<std::string>& problems) {
    std::string taskPath, npcPath;
    const std::vector<TaskConfig> tasks = Rows<TaskConfig>(assets, "Store_TaskConfig", &taskPath);
    const std::vector<NpcConfig> npcs = Rows<NpcConfig>(assets, "Store_NpcConfig", &npcPath);
    // In the maps built here, emplace keeps the first row of a repeated ID.
    std::map<std::string, LanguageConfig> texts;
    for (LanguageConfig& row : Rows<LanguageConfig>(assets, "Store_LanguageConfig"))
        texts.emplace(row.ID, row);
    std::map<int, DropConfig> drops;
    for (DropConfig& row : Rows<DropConfig>(assets, "Store_DropConfig")) drops.emplace(row.ID, row);
    std::set<int> items;
    for (const ItemConfig& row : Rows<ItemConfig>(assets, "Store_ItemConfig")) items.insert(row.ID);
    std::set<int> characters;
    for (const NpcConfig& row : npcs) characters.insert(row.ID);

    // Each key once, with the first place that names it.
    std::set<std::string> checked;
    // Looks a key up and reports its faults once. If tasks 1 and 2 both name a key without English
    // text, only task 1 appears in the messages. The row is returned even when the key was checked
    // before, so the caller can go on to examine its text. The pointer stays valid because texts
    // no longer changes.
    auto text = [&](const std::string& key, const std::string& where) -> const LanguageConfig* {
        auto it = texts.find(key);
        if (it == texts.end()) {
            if (checked.insert(key).second)
                problems.push_back(where + " names text key \"" + key +
                                   "\", which Store_LanguageConfig lacks");
            return nullptr;
        }
        // One insert guards both columns, so a row with neither text still gives two messages.
        if (checked.insert(key).second) {
            if (it->second.Chinese.empty())
                problems.push_back(where + ": text key \"" + key + "\" has no Chinese text");
            if (it->second.English.empty())
                problems.push_back(where + ": text key \"" + key + "\" has no English text");
        }
        return &it->second;
    };
    // An empty key list is a fault of its own; without this test the loop would pass over it
    // silently.
    auto lines = [&](const std::vector<std::string>& keys, const std::string& where) {
        if (keys.empty()) problems.push_back(where + " has no lines: its dialogue could not open");
        for (const std::string& key : keys) text(key, where);
    };

    for (const NpcConfig& row : npcs) {
        const std::string where =
            "table 'Store_NpcConfig' (" + npcPath + "): character " + std::to_string(row.ID);
        // The name is stored as a number while text keys are strings, so 101 is looked up as
        // "101".
        text(std::to_string(row.NameLanguage), where + " NameLanguage");
        lines(row.DialogueLanguage, where + " DialogueLanguage");
    }
    // Captures the digits between braces. Text such as "{}" or "{name}" does not match and is not
    // reported. Being static, the pattern is built only once.
    static const std::regex kPlaceholder(R"(\{(\d+)\})");
    for (const TaskConfig& row : tasks) {
        const std::string where =
            "table 'Store_TaskConfig' (" + taskPath + "): task " + std::to_string(row.Id);
        for (int npc : {row.Accept_npc, row.Commit_npc})
            if (!characters.count(npc))
                problems.push_back(where + " names character " + std::to_string(npc) +
                                   ", which Store_NpcConfig lacks");
        lines(row.AcceptLanguage, where + " AcceptLanguage");
        lines(row.CommitLanguage, where + " CommitLanguage");
        // An unknown key gives nullptr and skips the placeholder test. Otherwise both languages
        // are searched: "{0}/{2}" passes, while "{3} left" captures 3, which is above 2, and is
        // reported once for each place it occurs.
        if (const LanguageConfig* d = text(row.DescribeLanguage, where + " DescribeLanguage"))
            for (const std::string* column : {&d->Chinese, &d->English})
                for (std::sregex_iterator m(column->begin(), column->end(), kPlaceholder), end; m != end; ++m)
                    if (std::stoi((*m)[1]) > 2)
                        problems.push_back(where + ": description \"" + row.DescribeLanguage + "\" uses " +
                                           m->str() + "; the HUD fills only {0}, {1} and {2}");
        auto drop = drops.find(row.DropID);
        if (drop == drops.end()) {
            problems.push_back(where + " rewards drop table " + std::to_string(row.DropID) +
                               ", which Store_DropConfig lacks");
            // Without the drop table there are no items to look up, so the next task follows.
            continue;
        }
        // Every item the drop table names is tested, since any of them might be the reward.
        for (int item : drop->second.DropItem)
            if (!items.count(item))
                problems.push_back(where + ": its reward drop table " + std::to_string(row.DropID) +
                                   " names item " + std::to_string(item) + ", which Store_ItemConfig lacks");
    }
}
