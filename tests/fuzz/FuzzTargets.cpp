/*
 * Feeds raw bytes to each reader of outside input and lists these entry points in one table, which
 * the replay test walks and which can be searched by name. Every entry turns its bytes into text
 * and runs the real reader; the record entries then apply the range checks and write the record
 * back. Results and error texts are dropped, since an input passes when the call simply returns.
 * Fixed lambdas and two sample items replace the game's tables, so the checks need no loaded
 * content. The table and the component registry are built on first use and live until the program
 * ends.
 */
#include "fuzz/FuzzTargets.h"

#include <algorithm>
#include <filesystem>

#include "app/GameComponents.h"
#include "app/ScriptDriver.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLoader.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/EngineComponents.h"
#include "engine/storage/MemoryStore.h"
#include "engine/storage/TableLeafScan.h"
#include "production/records/BuildingData.h"
#include "production/records/ProductionData.h"
#include "save/RecordStore.h"
#include "save/SavedValueCheck.h"
#include "save/UserData.h"
#include "tables/ItemConfig.h"
#include "tables/TableLoading.h"
#include "world/LevelBuilder.h"
#include "world/records/MapData.h"

namespace fs = std::filesystem;

namespace {

// The length is passed along, so zero bytes inside the input stay in the text instead of ending
// it.
std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

/// Reads a record the way its service does: the store's text, the reader, then the range checks.
template <typename Record, typename Check>
void ReadRecord(const uint8_t* data, size_t size, const char* key, Check check) {
    // A fresh store for each input keeps one run from influencing the next, so a failing input can
    // be replayed alone.
    engine::MemoryStore store;
    store.Set(key, Text(data, size));
    Record record;
    // The result of the load is not looked at: the checks and the write back run on whatever the
    // record holds, even after unreadable text.
    LoadRecord(store, key, record);
    SavedValueCheck values(key);
    check(record, values);
    RecordToText(record);  // and it can be written back
}

// Small stand-ins for the tables the checks consult.
const ItemConfig* Item(int id) {
    // Static, because the function hands out pointers that must outlive the call.
    static const ItemConfig kStacked = [] {
        ItemConfig c;
        c.ID = 1001;
        c.Stacked = 1;
        return c;
    }();
    static const ItemConfig kSingle = [] {
        ItemConfig c;
        c.ID = 1002;
        return c;
    }();
    // Two known ids, one with Stacked set to 1 and one with its default; any other id gives null,
    // as an unknown item.
    return id == 1001 ? &kStacked : id == 1002 ? &kSingle : nullptr;
}

void UserDatas(const uint8_t* data, size_t size) {
    ReadRecord<UserData>(data, size, "UserDatas", [](UserData& r, SavedValueCheck& c) {
        UserDataRules rules;
        rules.item = Item;
        rules.maxPackerLevel = 5;
        rules.maxSlots = 28;
        CheckUserData(r, rules, c);
        // Island ids 0 to 2 count as known. Both checks report into the same SavedValueCheck.
        CheckUserIslands(
            r, [](int id) { return id >= 0 && id < 3; }, c);
    });
}

void BuildingDatas(const uint8_t* data, size_t size) {
    ReadRecord<BuildingDataRecord>(data, size, "BuildingData", [](BuildingDataRecord& r, SavedValueCheck& c) {
        BuildingDataRules rules;
        rules.isBuilding = [](int id) { return id >= 0 && id < 4; };
        rules.droneLevels = [](int) { return 6; };
        // Kind 1 has a limit of 4 and every other kind gets -1, so inputs can reach both answers.
        rules.livestockLimit = [](int kind) { return kind == 1 ? 4 : -1; };
        rules.isItem = [](int id) { return Item(id) != nullptr; };
        CheckBuildingData(r.buildings, rules, c);
    });
}

void MapDatas(const uint8_t* data, size_t size) {
    ReadRecord<MapData>(data, size, "MapData", [](MapData& r, SavedValueCheck& c) {
        CheckMapData(
            r, [](int id) { return id >= 0 && id < 3; }, c);
    });
}

void ProductionDatas(const uint8_t* data, size_t size) {
    ReadRecord<ProductionData>(data, size, "ProductionData", [](ProductionData& r, SavedValueCheck& c) {
        CheckProductionData(r, 1000, c);
    });
}

void Table(const uint8_t* data, size_t size) {
    engine::JsonAsset asset;
    asset.key = "Store_ItemConfig";
    asset.path = "fuzz";
    std::string error;
    auto parsed = engine::ParseJson(Text(data, size), &error);
    // Text that is not JSON ends here; the asset is marked ok only once it holds a parsed value.
    if (!parsed) return;
    asset.ok = true;
    asset.json = std::move(*parsed);
    ReadTableRows<ItemConfig>(asset);
}

// Registering every component for each of thousands of inputs would be slow, so one constant
// registry is shared by all runs.
const engine::ComponentRegistry& Registry() {
    static const engine::ComponentRegistry registry = [] {
        engine::ComponentRegistry r;
        engine::RegisterEngineComponents(r);
        engine::RegisterPhysicsComponents(r);
        RegisterGameComponents(r);
        return r;
    }();
    return registry;
}

void Template(const uint8_t* data, size_t size) {
    auto parsed = engine::ParseJson(Text(data, size));
    if (!parsed) return;
    // The lookup answers null for every name, so the build depends on the input's bytes and the
    // registry alone.
    engine::TemplateLoader loader(
        {&Registry(), [](const std::string&) -> const engine::Json* { return nullptr; }});
    engine::Scene scene;
    engine::BuildReport report;
    // Build may give nothing for a bad template, hence the test before Destroy; the flush runs in
    // either case.
    if (engine::SceneObject* o = loader.Build(scene, *parsed, nullptr, "fuzz", &report, false)) o->Destroy();
    scene.FlushDestroys();
}

void Level(const uint8_t* data, size_t size) {
    auto parsed = engine::ParseJson(Text(data, size));
    if (!parsed) return;
    // Errors are gathered and dropped: a refused level is an expected outcome, not a failure.
    std::vector<std::string> errors;
    LevelBuilder::ToObjectTree(*parsed, "/nonexistent", errors);
}

void Script(const uint8_t* data, size_t size) {
    std::string error;
    ParseScript(Text(data, size), error);
}

/// The last resort of a damaged save's salvage: the file read page by page.
void SaveFile(const uint8_t* data, size_t size) {
    engine::ScanTableLeaves(Text(data, size));
}

// Looks at the folder itself, not its subfolders, and ext includes the dot. With the error code, a
// folder that cannot be opened gives an empty list instead of an exception.
std::vector<std::string> Files(const char* folder, const char* ext) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::path(TARNWICK_SOURCE_DIR) / folder, ec))
        if (e.path().extension() == ext) out.push_back(e.path().string());
    // Directory order is unspecified; sorting keeps the seed order the same on each machine.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

const std::vector<FuzzTarget>& FuzzTargets() {
    static const std::vector<FuzzTarget> targets = [] {
        std::vector<std::string> layouts = Files("content/templates", ".json");
        for (std::string& f : Files("content/ui", ".json")) layouts.push_back(std::move(f));
        // Rows with an empty seed list rely on their corpus folder alone. The first field names
        // that folder, so a renamed target needs its folder renamed too.
        return std::vector<FuzzTarget>{
            {"UserDatas", UserDatas, {}},
            {"BuildingData", BuildingDatas, {}},
            {"MapData", MapDatas, {}},
            {"ProductionData", ProductionDatas, {}},
            {"Table", Table, Files("content/tables", ".json")},
            {"Template", Template, layouts},
            {"Level", Level, {std::string(TARNWICK_SOURCE_DIR) + "/content/level/Level.json"}},
            {"Script", Script, {}},
            {"SaveFile", SaveFile, {}},
        };
    }();
    return targets;
}

const FuzzTarget* FindFuzzTarget(const std::string& name) {
    // The std::string on the left makes this compare characters, not pointers. The returned
    // address stays valid because the table is static and never changes.
    for (const FuzzTarget& t : FuzzTargets())
        if (name == t.name) return &t;
    return nullptr;
}
