#pragma once
// The map's data: which islands are open and the fruit left on each fruit tree (record "MapData"),
// the fishing spot and fruit tree tables, and the task characters' table and portraits.
// It knows no scene object: an island opened and the saving notice are published on synchronous
// streams that MapManager answers inside the operation.
#include <map>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/rx/Subject.h"
#include "framework/ServiceBase.h"
#include "world/records/FishingConfig.h"
#include "world/records/FruiterConfig.h"
#include "world/records/MapData.h"
#include "world/records/NpcConfig.h"

class UserDataServices;

class MapServices : public ServiceBase {
  public:
    TW_CLASS_NAME(MapServices)

    /// Key of the map record in the save store.
    static constexpr const char* kMapDataKey = "MapData";

    /// Reads (or creates and writes) the record, then starts the four table and picture loads.
    void Init() override;
    /// Fetches UserDataServices.
    void OnStart() override;

    /// Whether island `mapid` is open.
    bool MapIsUnlock(int mapid) const;
    /// Opens island `mapid`: records it, publishes it (the scene clears the way and fades its
    /// clouds), and completes tutorial step 2 for island 1. The record is written at the next save
    /// occasion.
    void UnlockMap(int mapid);
    /// The ID of each island as it opens, published after the scene has cleared its way (the
    /// HUD's celebration toast listens).
    engine::rx::Observable<int> SubMapUnlocked() const { return mapUnlockedSubject.AsObservable(); }
    /// The saved fruit count of fruit tree `id`, or nullptr when it has none.
    const MapFruiterData* GetMapFruiterData(int id) const;
    /// Publishes the saving notice (the scene hands in every active fruit tree's count), then
    /// writes "MapData".
    void SaveMapDatas();
    /// Sets fruit tree `id`'s count in the record (a new entry at the end when it has none).
    void SetFruitCount(int id, int fruitCount);

    /// An island opening, just after it was recorded: the scene clears its way and fades its
    /// clouds (before the tutorial step and SubMapUnlocked).
    engine::rx::Observable<int> SubMapOpening() const { return mapOpening_.AsObservable(); }
    /// Just before "MapData" is written.
    engine::rx::Observable<bool> SubSaving() const { return saving_.AsObservable(); }

    /// The row, or a row of zeros without a drop list when the table has no such ID (no message).
    const FishingConfig& GetFishingConfig(int id) const;
    const FruiterConfig& GetFruiterConfig(int id) const;

    void LoadNpcConfig();
    void LoadNpcImageAssets();
    /// The character's row; an empty row (with an error) when the table has none.
    const NpcConfig& GetNpcConfig(int id) const;
    /// The portrait numbered `npcID` (a row's Model), or nullptr when there is none.
    const engine::PictureEntry* GetNpcImage(int npcID) const;

    /// d0..dn-1 -> d0..dn-1, dn-2..d0 (2n - 1 entries); a list of one or none stays as it is.
    static std::vector<int> MirrorDropIDs(const std::vector<int>& dropIDs);
    /// The portrait number of a picture name: the second piece after "_" read as an integer
    /// ("Npc_3" -> 3); false when there is none.
    static bool PortraitNumberOf(const std::string& pictureName, int& number);

    MapData mapData;
    std::map<int, FishingConfig> fishingConfigDIC;
    std::map<int, FruiterConfig> fruiterConfigDIC;
    std::map<int, NpcConfig> npcConfigDIC;
    std::map<int, engine::PictureEntry>
        npcImageDIC;  ///< portraits by number; drawing picks the path up later

    UserDataServices* userDataServices = nullptr;

  private:
    void LoadMapDatas();
    void LoadFishingConfig();
    void LoadFruiterConfig();

    engine::rx::Subject<int> mapUnlockedSubject;
    engine::rx::Subject<int> mapOpening_;
    engine::rx::Subject<bool> saving_;
};
