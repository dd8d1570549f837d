#pragma once
// The save-record convention: each record is compact JSON under its key, members named and ordered
// like its fields; absent members keep the defaults of a new record; unknown members are ignored.
//
// A stored text that is not a JSON object at all is never lost: it is copied aside
// under "<key>.corrupt-<unix seconds>" in the same store before anything else happens, one error
// names the key, and the caller starts from a new record.
#include <ctime>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "save/RecordRepair.h"
#include "save/RecordText.h"
#include "save/SavedValueCheck.h"

enum class RecordLoad {
    Absent,   ///< no value under the key: `out` is a new record
    Loaded,   ///< read into `out`
    Corrupt,  ///< kept aside; `out` is a new record
};

/// Copies a stored text aside under "<key>.corrupt-<unix seconds>" (a suffix keeps copies apart).
std::string KeepCorruptRecordAside(engine::KeyValueStore& store, const std::string& key,
                                   const std::string& text);

/// Reads `key` into `out` (which must hold a new record's defaults on entry), member by member: a
/// member that cannot be read keeps its default with one error naming it and its value, and the
/// rest is kept. Only a text that is not a JSON object at all (or nests past kMaxRecordDepth) is
/// kept aside whole. Numbers past the integer range are read as the nearest limit; the owner
/// checks the members' ranges afterwards.
template <typename Record>
RecordLoad LoadRecord(engine::KeyValueStore& store, const std::string& key, Record& out) {
    std::optional<std::string> text = store.Get(key);
    if (!text) return RecordLoad::Absent;
    const Record fresh = out;
    std::string why;
    try {
        RecordTextScan scan = ScanRecordText(*text);
        std::optional<engine::Json> parsed;
        if (scan.tooDeep)
            why = "nested deeper than " + std::to_string(kMaxRecordDepth) + " levels";
        else
            parsed = engine::ParseJson(scan.text, &why);
        if (parsed && !parsed->is_object()) why = "not a JSON object";
        if (parsed && parsed->is_object()) {
            SavedValueCheck check(key);
            // A number past the integer range would wrap when read into an int field.
            ClampNumbersToInt(*parsed, check);
            const RecordProbe reads = [&fresh](const engine::Json& j, std::string* probeWhy) {
                try {
                    Record probe = fresh;
                    j.get_to(probe);
                    return true;
                } catch (const engine::Json::exception& e) {
                    if (probeWhy) *probeWhy = e.what();
                    return false;
                }
            };
            if (!scan.repairs.empty() || !reads(*parsed, nullptr)) {
                TextRepairs repairs;
                for (const auto& r : scan.repairs) repairs[r.member] = {r.value, r.why};
                const engine::Json freshJson = fresh;
                RepairRecordMembers(*parsed, freshJson, reads, repairs, check);
            }
            Record read = fresh;
            parsed->get_to(read);
            out = std::move(read);
            return RecordLoad::Loaded;
        }
    } catch (const engine::Json::exception& e) {
        why = e.what();
    }
    std::string aside = KeepCorruptRecordAside(store, key, *text);
    engine::Log::Error("存档数据损坏 record \"" + key + "\" cannot be read (" + why + "); kept aside as \"" +
                       aside + "\", starting from a new record");
    out = fresh;
    return RecordLoad::Corrupt;
}

/// The record as compact JSON, members in declaration order.
template <typename Record>
std::string RecordToText(const Record& record) {
    engine::OrderedJson j = record;
    return engine::ToCompactText(j);
}

/// Writes the record under `key`; false (the store has logged why) when the write failed.
template <typename Record>
bool SaveRecord(engine::KeyValueStore& store, const std::string& key, const Record& record) {
    return store.Set(key, RecordToText(record));
}
