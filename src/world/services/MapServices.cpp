/*
 * Holds the map's save record and the tables that go with it. Init reads the record at once, then
 * starts four loads whose callbacks fill the lookup maps and report to CheckAsyncLoadDone, so
 * lookups find their rows only after those callbacks have run. UnlockMap and SetFruitCount change
 * mapData in memory, and SaveMapDatas writes it out. Scene code takes part through the streams,
 * which fire before the write or between the steps of an unlock. The getters answer an unknown ID
 * with an empty row or nullptr.
 */
#include "world/services/MapServices.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/GameLookup.h"
#include "save/RecordStore.h"
#include "save/UserDataServices.h"
#include "tables/ItemServices.h"
#include "tables/TableLoading.h"

namespace {
const FishingConfig kNoFishing{};
const FruiterConfig kNoFruiter{};
const NpcConfig kNoNpc{};
}  // namespace

std::vector<int> MapServices::MirrorDropIDs(const std::vector<int>& dropIDs) {
    std::vector<int> mirrored = dropIDs;
    // An empty list must leave here, because size() - 1 would wrap round to a huge index.
    if (dropIDs.size() < 2) return mirrored;
    // The test lowers i before the body runs, so copying starts at the last entry but one and ends
    // at index 0: 7, 8, 9 becomes 7, 8, 9, 8, 7.
    for (size_t i = dropIDs.size() - 1; i-- > 0;) mirrored.push_back(dropIDs[i]);
    return mirrored;
}

bool MapServices::PortraitNumberOf(const std::string& pictureName, int& number) {
    const std::string piece = PictureKeyOf(pictureName);
    if (piece.empty()) return false;
    const char* end = piece.data() + piece.size();
    auto [ptr, ec] = std::from_chars(piece.data(), end, number);
    // The whole piece has to be digits: "3b" stops before the end and is refused, although number
    // has already been set to 3. Callers use number only when the result is true.
    return ec == std::errc() && ptr == end;
}

void MapServices::Init() {
    // This must equal the number of loads below that call CheckAsyncLoadDone, once each.
    // LoadMapDatas finishes before it returns and is not counted.
    ExpectAsyncLoads(4);
    fishingConfigDIC.clear();
    fruiterConfigDIC.clear();
    npcConfigDIC.clear();
    npcImageDIC.clear();
    userDataServices = nullptr;
    LoadMapDatas();
    LoadFishingConfig();
    LoadFruiterConfig();
    LoadNpcConfig();
    LoadNpcImageAssets();
}

void MapServices::OnStart() {
    userDataServices = &Game().Service<UserDataServices>();
}

void MapServices::LoadMapDatas() {
    mapData = MapData{};
    engine::KeyValueStore& store = *Game().Env().store;
    const RecordLoad outcome = LoadRecord(store, kMapDataKey, mapData);
    // Island 0 is open in every game, whatever the stored list says.
    if (std::find(mapData.unlockMapChunks.begin(), mapData.unlockMapChunks.end(), 0) ==
        mapData.unlockMapChunks.end())
        mapData.unlockMapChunks.insert(mapData.unlockMapChunks.begin(), 0);
    // A new game's record is written at once; so is the new record that replaces an unreadable one.
    if (outcome != RecordLoad::Loaded) SaveMapDatas();
}

void MapServices::LoadFishingConfig() {
    LoadTable<FishingConfig>(*Game().Env().assets, "Store_FishingConfig",
                             [this](std::vector<FishingConfig> rows) {
                                 for (FishingConfig& row : rows) {
                                     // The check comes before the row is mirrored and moved, so a
                                     // duplicate ID leaves the stored row untouched. Fruit tree
                                     // rows get the same rule from try_emplace.
                                     if (fishingConfigDIC.count(row.ID)) continue;  // the first row wins
                                     row.DropID = MirrorDropIDs(row.DropID);
                                     fishingConfigDIC.emplace(row.ID, std::move(row));
                                 }
                                 CheckAsyncLoadDone();
                             });
}

void MapServices::LoadFruiterConfig() {
    LoadTable<FruiterConfig>(*Game().Env().assets, "Store_FruiterConfig",
                             [this](std::vector<FruiterConfig> rows) {
                                 for (FruiterConfig& row : rows) fruiterConfigDIC.try_emplace(row.ID, row);
                                 CheckAsyncLoadDone();
                             });
}

void MapServices::LoadNpcConfig() {
    engine::AssetStore& assets = *Game().Env().assets;
    const std::string key = "Store_NpcConfig";
    LoadTable<NpcConfig>(
        assets, key, [this, key, path = assets.PathForKey(key)](std::vector<NpcConfig> rows) {
            StoreRowsById(npcConfigDIC, std::move(rows), key, path, [](const NpcConfig& r) { return r.ID; });
            CheckAsyncLoadDone();
        });
}

void MapServices::LoadNpcImageAssets() {
    Game().Env().assets->LoadPictureSet("NpcImageAssets", [this](const engine::PictureSetAsset& set) {
        for (const engine::PictureEntry& picture : set.pictures) {
            int number = 0;
            if (!PortraitNumberOf(picture.name, number)) {
                // A name without a number cannot be looked up; it must not stop the others.
                engine::Log::Error("Npc精灵名称无法解析 picture '" + picture.name + "' (" + picture.path +
                                   "): no portrait number after \"_\"");
                continue;
            }
            // The first picture with a number keeps it; later ones are logged and dropped.
            if (npcImageDIC.count(number)) {
                engine::Log::Error("Item精灵存在重复ID: " + std::to_string(number));
                continue;
            }
            npcImageDIC.emplace(number, picture);
        }
        // Called once for the whole set, after the loop, so skipped pictures do not hold up
        // loading.
        CheckAsyncLoadDone();
    });
}

bool MapServices::MapIsUnlock(int mapid) const {
    const auto& open = mapData.unlockMapChunks;
    return std::find(open.begin(), open.end(), mapid) != open.end();
}

void MapServices::UnlockMap(int mapid) {
    // The ID is recorded before either stream fires, so a subscriber asking MapIsUnlock already
    // gets true.
    mapData.unlockMapChunks.push_back(mapid);
    mapOpening_.OnNext(mapid);
    // Needs userDataServices, which OnStart sets; opening any other island does not touch it.
    if (mapid == 1) userDataServices->SetGuideStepComplete(GuideStep::OpenIslandOne);
    mapUnlockedSubject.OnNext(mapid);
}

// The pointer leads into the vector, so do not keep it across a SetFruitCount call, which may add
// an entry and move the storage.
const MapFruiterData* MapServices::GetMapFruiterData(int id) const {
    for (const MapFruiterData& entry : mapData.mapFruiterDatas)
        if (entry.id == id) return &entry;
    return nullptr;
}

void MapServices::SaveMapDatas() {
    // Subscribers can still change mapData through SetFruitCount here. A count set after the next
    // line would wait for the next save.
    saving_.OnNext(true);
    SaveRecord(*Game().Env().store, kMapDataKey, mapData);
}

void MapServices::SetFruitCount(int id, int fruitCount) {
    auto& entries = mapData.mapFruiterDatas;
    auto it =
        std::find_if(entries.begin(), entries.end(), [id](const MapFruiterData& e) { return e.id == id; });
    if (it != entries.end())
        it->fruitCount = fruitCount;
    else
        entries.push_back(MapFruiterData{id, fruitCount});
}

const FishingConfig& MapServices::GetFishingConfig(int id) const {
    auto it = fishingConfigDIC.find(id);
    // The empty row has no DropID entries, so check the list before indexing it.
    return it == fishingConfigDIC.end() ? kNoFishing : it->second;
}

const FruiterConfig& MapServices::GetFruiterConfig(int id) const {
    auto it = fruiterConfigDIC.find(id);
    // The empty row has an Interval of 0, so do not divide by it without a check.
    return it == fruiterConfigDIC.end() ? kNoFruiter : it->second;
}

const NpcConfig& MapServices::GetNpcConfig(int id) const {
    auto it = npcConfigDIC.find(id);
    if (it == npcConfigDIC.end()) {
        engine::Log::Error("获取配置数据失败 NpcConfigs 不存在此字段: " + std::to_string(id));
        return kNoNpc;
    }
    return it->second;
}

const engine::PictureEntry* MapServices::GetNpcImage(int npcID) const {
    auto it = npcImageDIC.find(npcID);
    return it == npcImageDIC.end() ? nullptr : &it->second;
}
