/*
 * Compares the values in the content tables with a built-in list of columns, ranges and
 * references, and adds a line of text for each fault it finds. The bounds check goes over the list
 * twice: the first pass reads the tables and gathers their IDs, the second tests the rows, so a
 * row may refer to a table listed later. A value's kind and range are tested before its reference
 * is looked up, and the lookup relies on that. The language check stands apart and compares the
 * two texts of each row. A fault does not stop either check, and with no faults the caller's list
 * is left as it was.
 */
#include "app/TableCheckBounds.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <set>

#include "engine/assets/AssetStore.h"
#include "engine/core/JsonNumber.h"

namespace {

using engine::Json;

enum class Kind {
    Whole,      ///< a whole number within [low, high]
    Number,     ///< any number within [low, high]
    WholeList,  ///< a list of whole numbers, each within [low, high]
    Text,       ///< a string
    TextList,   ///< a list of strings
};

/// A column a table's rows must hold; `refersTo` names the table whose IDs its values must be.
struct Column {
    const char* name;
    Kind kind;
    // Both ends are allowed values; the two text kinds ignore them.
    double low = 0, high = 0;
    // Fits only Whole and WholeList columns, since the lookup takes each value as a whole number
    // without testing it again. The table named must be in Bounds() with an `idColumn`, or its set
    // of IDs is empty and each value is reported as lacking.
    const char* refersTo = nullptr;
};

// With a null `idColumn` no IDs are gathered, messages give the row number alone and repeats are
// not looked for. Store_DroneLevelConfig is listed so, and its BuildingID may therefore recur from
// row to row.
struct TableBounds {
    const char* key;
    const char* idColumn;  ///< unique across the rows; nullptr for a table of one row
    std::vector<Column> columns;
};

constexpr double kMaxId = 999999;       // IDs and text keys: six digits
constexpr double kMaxGold = 1e9;        // prices and costs
constexpr double kMaxSeconds = 86400;   // intervals, cool-downs, growing times: a day
constexpr double kMaxWeight = 1000000;  // one drop entry's weight
constexpr double kMaxCount = 1000000;   // units one drop entry gives, a task's target
constexpr double kMaxLevel = 100;       // drone levels
constexpr double kMaxLimit = 1000;      // livestock at once, drones at once

// Built at the first call and kept for the rest of the run, so both passes walk the same entries.
// The order of tables and columns sets the order of the messages, not what can be referred to.
const std::vector<TableBounds>& Bounds() {
    static const std::vector<TableBounds> kBounds = {
        {"Store_ItemConfig",
         "ID",
         {{"ID", Kind::Whole, 0, kMaxId},
          {"ItemType", Kind::Whole, 0, 2},
          {"CanUse", Kind::Whole, 0, 1},
          {"Money", Kind::Whole, 0, kMaxGold},
          {"Stacked", Kind::Whole, 0, 1},
          {"SpriteIndex", Kind::Text},
          {"LanguageID", Kind::Whole, 0, kMaxId}}},
        {"Store_DropConfig",
         "ID",
         {{"ID", Kind::Whole, 0, kMaxId},
          {"DropItem", Kind::WholeList, 0, kMaxId, "Store_ItemConfig"},
          {"DropWeight", Kind::WholeList, 0, kMaxWeight},
          {"DropCount", Kind::WholeList, 1, kMaxCount}}},
        {"Store_Common",
         nullptr,
         {{"Common_0", Kind::Whole, 1, kMaxSeconds},
          {"Common_1", Kind::Whole, 0, 100},
          {"Knapsack", Kind::WholeList, 0, kMaxGold},
          {"BackpackGrid", Kind::Whole, 1, 64},
          {"NeutralInterval", Kind::Whole, 1, kMaxSeconds},
          {"NeutralWeight", Kind::Whole, 0, 100},
          {"FishSpeed", Kind::Number, 1, 100000},
          {"ChestResource", Kind::Whole, 0, kMaxGold}}},
        {"Store_ResourceConfig",
         "ID",
         {{"ID", Kind::Whole, 0, kMaxId},
          {"Type", Kind::Whole, 1, 2},
          {"LanguageID", Kind::Whole, 0, kMaxId},
          {"Endurance", Kind::Whole, 1, 1000000},
          {"Drop", Kind::Whole, 0, kMaxId, "Store_DropConfig"}}},
        {"Store_FruiterConfig",
         "ID",
         {{"ID", Kind::Whole, 0, kMaxId},
          {"DropID", Kind::Whole, 0, kMaxId, "Store_DropConfig"},
          {"Count", Kind::Whole, 1, 100},
          {"Interval", Kind::Number, 1, kMaxSeconds}}},
        {"Store_FishingConfig",
         "ID",
         {{"ID", Kind::Whole, 0, kMaxId}, {"DropID", Kind::WholeList, 0, kMaxId, "Store_DropConfig"}}},
        {"Store_TaskConfig",
         "Id",
         {{"Id", Kind::Whole, 0, kMaxId},
          {"Accept_npc", Kind::Whole, 0, kMaxId},
          {"Commit_npc", Kind::Whole, 0, kMaxId},
          {"Condition", Kind::Whole, 0, kMaxId},
          {"C_param1", Kind::Whole, 0, kMaxCount},
          {"DropID", Kind::Whole, 0, kMaxId, "Store_DropConfig"},
          {"AcceptLanguage", Kind::TextList},
          {"CommitLanguage", Kind::TextList},
          {"DescribeLanguage", Kind::Text}}},
        {"Store_NpcConfig",
         "ID",
         {{"ID", Kind::Whole, 0, kMaxId},
          {"NameLanguage", Kind::Whole, 0, kMaxId},
          {"Model", Kind::Whole, 0, kMaxId},
          {"DialogueLanguage", Kind::TextList}}},
        {"Store_DroneLevelConfig",
         nullptr,
         {{"BuildingID", Kind::Whole, 0, kMaxId, "Store_BuildingConfig"},
          {"Level", Kind::Whole, 1, kMaxLevel},
          {"SpeedCost", Kind::Whole, 0, kMaxGold},
          {"CountCost", Kind::Whole, 0, kMaxGold},
          {"DroneMoveSpeed", Kind::Number, 0.01, 1000},
          {"DroneCount", Kind::Whole, 1, kMaxLimit},
          {"CollectDurction", Kind::Number, 0, kMaxSeconds}}},
        {"Store_LivestockConfig",
         "ID",
         {{"ID", Kind::Whole, 0, kMaxId},
          {"DropID", Kind::Whole, 0, kMaxId, "Store_DropConfig"},
          {"CollectCoolDown", Kind::Whole, 0, kMaxSeconds},
          {"Limit", Kind::Whole, 1, kMaxLimit}}},
        {"Store_BuildingConfig",
         "BuildingID",
         {{"BuildingID", Kind::Whole, 0, 1000},
          {"BuildingCostTpye", Kind::WholeList, 0, 2},
          {"BuildingCost", Kind::WholeList, 0, kMaxGold},
          {"ProductLevel", Kind::WholeList, 0, kMaxLevel}}},
        {"Store_ProductionConfig",
         "ID",
         {{"ID", Kind::Whole, 0, kMaxId},
          {"LanguageID", Kind::Whole, 0, kMaxId},
          {"DropID", Kind::Whole, 0, kMaxId, "Store_DropConfig"},
          {"Period", Kind::Whole, 1, kMaxSeconds}}},
    };
    return kBounds;
}

// Prints a whole value without decimals: 86400 gives '86400', while 0.01 gives '0.010000'. The
// 1e15 limit keeps the cast within the range of long long.
std::string Shown(double v) {
    return v == std::floor(v) && std::fabs(v) < 1e15 ? std::to_string(static_cast<long long>(v))
                                                     : std::to_string(v);
}

/// What `v` must be for `c`, or "" when it fits.
std::string ValueProblem(const Json& v, const Column& c) {
    const std::string range = " from " + Shown(c.low) + " to " + Shown(c.high);
    // `n` is tested first because a value that is no whole int leaves it empty. A double holds any
    // int exactly, so the comparison with the bounds loses nothing.
    const auto whole = [&](const Json& e) {
        std::optional<int> n = engine::WholeInt(e);
        return n && *n >= c.low && *n <= c.high;
    };
    switch (c.kind) {
        case Kind::Whole:
            return whole(v) ? std::string() : "must be a whole number" + range + ", not " + v.dump();
        case Kind::Number:
            // is_number comes first because get<double> throws on a value such as a string.
            return v.is_number() && v.get<double>() >= c.low && v.get<double>() <= c.high
                       ? std::string()
                       : "must be a number" + range + ", not " + v.dump();
        case Kind::WholeList: {
            bool fits = v.is_array();
            // Stops at the first entry that does not fit. An empty list passes, as there is
            // nothing in it to refuse.
            for (size_t i = 0; fits && i < v.size(); ++i) fits = whole(v[i]);
            // The message quotes at most 200 bytes of the list, so one long row cannot flood the
            // report.
            return fits ? std::string()
                        : "must be a list of whole numbers" + range + ", not " + v.dump(-1).substr(0, 200);
        }
        case Kind::Text:
            return v.is_string() ? std::string() : "must be a text, not " + v.dump();
        case Kind::TextList: {
            bool fits = v.is_array();
            for (size_t i = 0; fits && i < v.size(); ++i) fits = v[i].is_string();
            return fits ? std::string() : "must be a list of texts, not " + v.dump(-1).substr(0, 200);
        }
    }
    // Each kind returns inside the switch; this line serves only a value outside the enum.
    return {};
}

}  // namespace

void CheckTableBounds(engine::AssetStore& assets, std::vector<std::string>& problems) {
    // The IDs of every table first: a row may name the rows of another.
    std::map<std::string, engine::JsonAsset> tables;
    // Filled only from tables that could be read. A table that could not has no IDs, so the rows
    // that refer to it are reported as well.
    std::map<std::string, std::set<int>> ids;
    for (const TableBounds& t : Bounds()) {
        engine::JsonAsset asset =
            assets.ReadJsonNow(t.key);  // a missing or broken file is reported elsewhere
        // Left out of `tables`, which is how the second pass knows to skip it.
        if (!asset.ok || !asset.json.is_array()) continue;
        if (t.idColumn)
            for (const Json& row : asset.json)
                if (row.is_object() && row.contains(t.idColumn))
                    if (std::optional<int> id = engine::WholeInt(row[t.idColumn])) ids[t.key].insert(*id);
        // Moved only after the IDs are taken, since the move may leave `asset` without its rows.
        tables.emplace(t.key, std::move(asset));
    }
    for (const TableBounds& t : Bounds()) {
        auto found = tables.find(t.key);
        if (found == tables.end()) continue;
        const engine::JsonAsset& asset = found->second;
        // Made anew for each table: the same ID in two tables is no repeat.
        std::set<int> seen;
        for (size_t r = 0; r < asset.json.size(); ++r) {
            const Json& row = asset.json[r];
            if (!row.is_object()) continue;  // the row reader reports the shape
            // Rows count from 0. The ID is added as it stands in the file, even when it has the
            // wrong type, so the faulty row can still be found by it.
            std::string where =
                "table '" + std::string(t.key) + "' (" + asset.path + "): row " + std::to_string(r);
            if (t.idColumn && row.contains(t.idColumn))
                where += " (" + std::string(t.idColumn) + " " + row[t.idColumn].dump() + ")";
            for (const Column& c : t.columns) {
                auto it = row.find(c.name);
                if (it == row.end()) {
                    problems.push_back(where + ": lacks column '" + c.name +
                                       "' (its value would be 0 or empty)");
                    // Goes on to the next column, so one row can add several lines.
                    continue;
                }
                if (std::string why = ValueProblem(*it, c); !why.empty()) {
                    problems.push_back(where + ": column '" + c.name + "' " + why);
                    // A value of the wrong kind must not reach the lookup below, which
                    // dereferences WholeInt's result untested.
                    continue;
                }
                if (!c.refersTo) continue;
                const std::set<int>& known = ids[c.refersTo];
                // A single value becomes a list of one, 7 turning into [7], so one loop serves
                // both Whole and WholeList columns.
                const Json list = it->is_array() ? *it : Json::array({*it});
                for (const Json& e : list)
                    if (const int id = *engine::WholeInt(e); !known.count(id))
                        problems.push_back(where + ": column '" + c.name + "' names " + std::to_string(id) +
                                           ", which " + c.refersTo + " lacks");
            }
            // insert reports false in `second` when the ID is already there, so the first row with
            // an ID passes and each later one is named. An ID that is no whole number was reported
            // by the column test and is passed over.
            if (t.idColumn && row.contains(t.idColumn))
                if (std::optional<int> id = engine::WholeInt(row[t.idColumn]); id && !seen.insert(*id).second)
                    problems.push_back(where + ": the " + t.idColumn + " " + std::to_string(*id) +
                                       " is used by an earlier row too (the game keeps the first)");
        }
        // A drop table's entries go side by side, and the draw is over the weights' sum.
        if (std::string(t.key) == "Store_DropConfig")
            for (size_t r = 0; r < asset.json.size(); ++r) {
                // The shapes are tested again because the column loop above reports a missing or
                // mistyped list but does not drop the row.
                const Json& row = asset.json[r];
                if (!row.is_object() || !row.contains("DropItem") || !row.contains("DropWeight") ||
                    !row.contains("DropCount") || !row["DropWeight"].is_array() ||
                    !row["DropItem"].is_array() || !row["DropCount"].is_array())
                    continue;
                // With no ID in the row, value() falls back to a null Json and the message says
                // 'ID null'.
                const std::string where = "table 'Store_DropConfig' (" + asset.path + "): row " +
                                          std::to_string(r) + " (ID " + row.value("ID", Json()).dump() + ")";
                // Comparing DropItem with each of the other two is enough, since lists equal in
                // length to it are equal to each other.
                if (row["DropItem"].size() != row["DropWeight"].size() ||
                    row["DropItem"].size() != row["DropCount"].size())
                    problems.push_back(where + ": DropItem, DropWeight and DropCount differ in length");
                // Summed in 64 bits so that a total past the int range can be seen and not wrap:
                // 2148 weights of 1000000, each within its own bound, make 2148000000, more than
                // the 2147483647 an int holds.
                int64_t sum = 0;
                for (const Json& w : row["DropWeight"])
                    if (w.is_number_integer()) sum += w.get<int64_t>();
                // Weights of [0, 0] sum to 0 and are reported by the second test, while an empty
                // list also sums to 0 but is let through.
                if (sum > std::numeric_limits<int>::max())
                    problems.push_back(where + ": the weights sum to " + std::to_string(sum) +
                                       ", past the int range");
                else if (sum <= 0 && !row["DropWeight"].empty())
                    problems.push_back(where + ": the weights sum to " + std::to_string(sum) +
                                       ": nothing can be drawn");
            }
    }
}

void CheckLanguageRows(engine::AssetStore& assets, std::vector<std::string>& problems) {
    const engine::JsonAsset table = assets.ReadJsonNow("Store_LanguageConfig");
    if (!table.ok || !table.json.is_array()) return;  // the table check names that fault
    // Gathers placeholders of one or two digits as a set, so order and repeats do not count: '{1}
    // of {0}' matches '{0} of {1}'.
    const auto placeholders = [](const std::string& text) {
        std::set<std::string> found;
        // The search resumes one character after the last brace, not after its closing one. In
        // '{{0}' the first brace gives '{0', which is refused, and the second gives '0', which is
        // kept.
        for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
            const size_t close = text.find('}', open);
            // With no closing brace after this one, a later opening brace has none either.
            if (close == std::string::npos) break;
            const std::string inside = text.substr(open + 1, close - open - 1);
            // '{}', '{name}' and '{100}' are taken as plain text.
            if (!inside.empty() && inside.size() <= 2 &&
                inside.find_first_not_of("0123456789") == std::string::npos)
                found.insert("{" + inside + "}");
        }
        return found;
    };
    std::set<std::string> seen;
    for (size_t r = 0; r < table.json.size(); ++r) {
        const Json& row = table.json[r];
        if (!row.is_object()) continue;
        // A number is turned into its text, so the IDs 5 and "5" count as the same key.
        const std::string key =
            row.contains("ID") ? (row["ID"].is_string() ? row["ID"].get<std::string>() : row["ID"].dump())
                               : "";
        const std::string where = "table 'Store_LanguageConfig' (" + table.path + "): row " +
                                  std::to_string(r) + " (key \"" + key + "\")";
        if (!seen.insert(key).second) problems.push_back(where + ": the key is used by an earlier row too");
        std::map<std::string, std::set<std::string>> held;
        for (const char* column : {"Chinese", "English"}) {
            auto it = row.find(column);
            // The tests run in this order because the iterator must be valid before its type is
            // read, and the type known before the text is taken. An empty text counts as missing.
            if (it == row.end() || !it->is_string() || it->get<std::string>().empty()) {
                problems.push_back(where + ": has no " + column + " text");
                continue;
            }
            held[column] = placeholders(it->get<std::string>());
        }
        // `held` has an entry only for a language with a text, so a row lacking one is reported
        // for that alone and not for its placeholders too.
        if (held.size() == 2 && held["Chinese"] != held["English"]) {
            std::string cn, en;
            for (const std::string& p : held["Chinese"]) cn += p;
            for (const std::string& p : held["English"]) en += p;
            // Placeholders are joined in the set's order, so a row may read 'Chinese {0}{1},
            // English {0}', or 'none' for a language without any.
            problems.push_back(where + ": the languages fill different placeholders (Chinese " +
                               (cn.empty() ? "none" : cn) + ", English " + (en.empty() ? "none" : en) + ")");
        }
    }
}
