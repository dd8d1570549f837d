#include "app/SaveDump.h"

#include "engine/core/Json.h"
#include "engine/storage/KeyValueStore.h"
#include "save/RecordText.h"

std::string DumpSaves(engine::KeyValueStore& store) {
    engine::OrderedJson out = engine::OrderedJson::object();
    for (const char* key : {"UserDatas", "MapData", "BuildingData", "ProductionData"}) {
        auto text = store.Get(key);
        if (!text) {
            out[key] = nullptr;
            continue;
        }
        // Written out as text when nested too deep to walk (a read-only save keeps such a record).
        if (JsonNestingDepth(*text) > kMaxRecordDepth) {
            out[key] = *text;
            continue;
        }
        try {
            out[key] = engine::OrderedJson::parse(*text);
        } catch (const engine::OrderedJson::exception&) {
            out[key] = *text;
        }
    }
    return out.dump();
}
