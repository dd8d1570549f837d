#pragma once
// The table-loading convention: a table is a JSON array of row objects at the asset key
// "Store_<Row>", loaded asynchronously and parsed whole when it arrives.
//
// Bad input never stops start-up: a missing asset, a text that is not a JSON array, or rows of the
// wrong shape each give one error naming the key and the file, and `done` always runs, with the
// rows that could be read, so the owning service can count its load.
#include <climits>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

/// The first number in `j` that no column can hold, as written, or "" when there is none: a
/// fraction past the int range (1e30) is none of the tables' values, and reading one into a
/// whole-number column is undefined behaviour.
inline std::string NumberNoColumnHolds(const engine::Json& j, int depth = 0) {
    if (j.is_number_float() && !(std::fabs(j.get<double>()) <= static_cast<double>(INT_MAX))) return j.dump();
    if (j.is_structured() && depth < 8)
        for (const engine::Json& e : j)
            if (std::string found = NumberNoColumnHolds(e, depth + 1); !found.empty()) return found;
    return {};
}

/// Reads the rows of a parsed table; reports problems as described above.
template <typename Row>
std::vector<Row> ReadTableRows(const engine::JsonAsset& asset) {
    std::vector<Row> rows;
    if (!asset.ok) return rows;  // the asset store has logged the failure with key and path
    if (!asset.json.is_array()) {
        engine::Log::Error("配置表格式错误 table '" + asset.key + "' (" + asset.path +
                           "): not a JSON array of rows");
        return rows;
    }
    int bad = 0;
    std::string first;
    for (size_t i = 0; i < asset.json.size(); ++i) {
        if (std::string number = NumberNoColumnHolds(asset.json[i]); !number.empty()) {
            if (bad++ == 0)
                first =
                    "row " + std::to_string(i) + ": the number " + number + " is past every column's range";
            continue;
        }
        try {
            rows.push_back(asset.json[i].template get<Row>());
        } catch (const engine::Json::exception& e) {
            if (bad++ == 0) first = "row " + std::to_string(i) + ": " + e.what();
        }
    }
    if (bad > 0)
        engine::Log::Error("配置表格式错误 table '" + asset.key + "' (" + asset.path + "): " +
                           std::to_string(bad) + " row(s) of the wrong shape skipped; first at " + first);
    return rows;
}

/// Loads the table at `key` and hands its rows to `done` on the main thread, in a later frame.
template <typename Row>
void LoadTable(engine::AssetStore& assets, const std::string& key,
               std::function<void(std::vector<Row>)> done) {
    assets.LoadJson(
        key, [done = std::move(done)](const engine::JsonAsset& asset) { done(ReadTableRows<Row>(asset)); });
}

/// Adds `rows` to `dic` in array order under `keyOf(row)`. IDs are meant to be unique; a repeated
/// one keeps the first row (later rows cannot silently replace it) and the table gets one error
/// naming the key, the file and the repeated IDs.
template <typename Map, typename Row, typename KeyOf>
void StoreRowsById(Map& dic, std::vector<Row>&& rows, const std::string& key, const std::string& path,
                   KeyOf keyOf) {
    std::string repeated;
    int count = 0;
    for (Row& row : rows) {
        auto id = keyOf(row);
        if (dic.find(id) != dic.end()) {
            if (count++ < 10) {
                std::ostringstream s;
                s << id;
                repeated += (repeated.empty() ? "" : ", ") + s.str();
            }
            continue;
        }
        dic.emplace(std::move(id), std::move(row));
    }
    if (count > 0)
        engine::Log::Error("配置表重复ID table '" + key + "' (" + path + "): " + std::to_string(count) +
                           " row(s) skipped, their ID was already used: " + repeated);
}
