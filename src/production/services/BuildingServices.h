#pragma once
// The production buildings' data: the building and drone level tables and the save record
// "BuildingData" (drone levels, stock and livestock per unlocked building). Decides unlocks and
// charges them, fills a stock and pours it out, raises drone levels.
//
// The service knows no scene building: what the scene must do about a change is published on
// synchronous streams inside the operation (the building manager answers them), so a building
// does its part at the same moment as before.
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/rx/Subject.h"
#include "framework/ServiceBase.h"
#include "production/records/BuildingConfig.h"
#include "production/records/BuildingData.h"
#include "production/records/DroneLevelConfig.h"

class ItemServices;
class ProductionServices;
class UserDataServices;

/// One livestock as a pasture hands it over when saving: its kind and where it stands.
struct LivestockPlace {
    int animalID = 0;
    engine::Vec2 position;
};

/// A stock poured out: the building whose output point the drops leave from, and what it held.
struct BuildingGoodsOut {
    int buildingID = 0;
    std::vector<BuildingGoodsData> goods;
};

class BuildingServices : public ServiceBase {
  public:
    TW_CLASS_NAME(BuildingServices)

    static constexpr const char* kBuildingDataKey = "BuildingData";
    /// Drops a poured-out stock entry is split over.
    static constexpr int kOutGoodsDropLimit = 10;

    /// Reads (or creates and writes) the record and starts the two table loads.
    void Init() override;
    /// Fetches the item and user data services.
    void OnStart() override;

    void LoadBuildingDatas();
    /// Publishes the saving notice (every scene building stores its own state, a pasture its
    /// livestock), then writes "BuildingData".
    void SaveBuildingDatas();

    /// Whether the building has a record.
    bool BuildingIsUnLock(int buildingID) const;
    /// Whether the player holds every unlock cost now; never for a row without costs.
    bool BuildingIsCanUnLock(int buildingID) const;
    /// The first unlock cost the player cannot pay now, in the row's order: its resource type
    /// and how much of it is missing; {-1, 0} when every cost is met. The unlock window's
    /// refusal names it, so the window and the unlock read one rule.
    std::pair<int, int> UnlockShortfall(int buildingID) const;
    /// Adds the building's record and charges its costs; refused (unchanged) when already unlocked
    /// (with an error) or when the player cannot pay. The record is written at the next save.
    void UnLockBuilding(int buildingID);
    /// The building's record, or nullptr while it is locked.
    BuildingData* GetBuildingData(int buildingID);
    const BuildingData* GetBuildingData(int buildingID) const;
    /// The row at position `id`; an empty row (with an error) outside the table.
    const BuildingConfig& GetBuildingConfig(int id) const;
    /// The row of level index `level`, clamped to the building's rows; all zeros without rows.
    DroneLevelConfig GetDroneLevelConfig(int buildingID, int level) const;

    /// Adds to the building's stock; ignored for a locked building or a count of 0 or less.
    void AddGoodsToBuilding(int buildingID, int itemID, int count);
    /// Publishes the whole stock (the scene makes it drops at the building's output point), then
    /// empties it.
    void OutBuildingAllGoods(int buildingID);
    bool BuildingHasGoods(int buildingID) const;
    /// Replaces the building's saved livestock with `animals`, in order; ignored while locked.
    void SetAnimalData(int buildingID, const std::vector<LivestockPlace>& animals);

    /// Raises one drone level by 1: `type` 0 speed, 1 count; ignored while locked. No highest-level
    /// check: the upgrade window offers a level-up only below it.
    void DroneLevelUp(int buildingID, int type);
    /// Whether level index `level` is the building's highest; false for a building without rows.
    bool DronePropertyIsMaxLevel(int buildingID, int level) const;

    // --- what the scene answers ------------------------------------------------------------------
    /// Just before "BuildingData" is written.
    engine::rx::Observable<bool> SubSaving() const { return saving_.AsObservable(); }
    /// A building was unlocked (its ID), after its record was added and its costs charged.
    engine::rx::Observable<int> SubUnLocked() const { return unLocked_.AsObservable(); }
    /// A drone level of the building (its ID) went up.
    engine::rx::Observable<int> SubLevelUp() const { return levelUp_.AsObservable(); }
    /// An unlocked building's stock is poured out, just before it is emptied.
    engine::rx::Observable<BuildingGoodsOut> SubGoodsOut() const { return goodsOut_.AsObservable(); }

    std::map<int, BuildingData> buildingDataDIC;
    std::vector<BuildingConfig> buildingConfigs;
    std::map<int, std::vector<DroneLevelConfig>> buildingLevelConfigDIC;

    ItemServices* itemServices = nullptr;
    UserDataServices* userDataServices = nullptr;

  private:
    std::pair<int, int> ShortfallOf(const BuildingConfig& row) const;
    /// Brings the stored record's values into the tables' ranges (one error each, the rest kept).
    void CheckStoredBuildings(const ProductionServices* production);
    void LoadBuildingConfig();
    void LoadBuildingLevelConfig();

    engine::rx::Subject<bool> saving_;
    engine::rx::Subject<int> unLocked_;
    engine::rx::Subject<int> levelUp_;
    engine::rx::Subject<BuildingGoodsOut> goodsOut_;
};
