#pragma once
// The production buildings' data: the building and drone level tables and the save record
// "BuildingData" (drone levels, stock and livestock per unlocked building). Decides unlocks and
// charges them, fills a stock and pours it out, raises drone levels.
#include <map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/ServiceBase.h"
#include "production/BuildingConfig.h"
#include "production/BuildingData.h"
#include "production/DroneLevelConfig.h"

class ItemServices;
class ProductionServices;
class UserDataServices;
class BuildingManager;
class PoolManager;

/// One livestock as a pasture hands it over when saving: its kind and where it stands.
struct LivestockPlace {
    int animalID = 0;
    engine::Vec2 position;
};

class BuildingServices : public ServiceBase {
  public:
    TW_CLASS_NAME(BuildingServices)

    static constexpr const char* kBuildingDataKey = "BuildingData";
    /// Drops a poured-out stock entry is split over.
    static constexpr int kOutGoodsDropLimit = 10;

    /// Reads (or creates and writes) the record and starts the two table loads.
    void Init() override;
    /// Fetches the item and user data services, the building manager and the pool manager.
    void OnStart() override;

    void LoadBuildingDatas();
    /// Lets every scene building store its own state (a pasture its livestock), then writes "BuildingData".
    void SaveBuildingDatas();

    /// Whether the building has a record.
    bool BuildingIsUnLock(int buildingID) const;
    /// Whether the player holds every unlock cost now; never for a row without costs.
    bool BuildingIsCanUnLock(int buildingID) const;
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
    /// Pours the whole stock out as drops at the building's output point and empties it.
    void OutBuildingAllGoods(int buildingID);
    bool BuildingHasGoods(int buildingID) const;
    /// Replaces the building's saved livestock with `animals`, in order; ignored while locked.
    void SetAnimalData(int buildingID, const std::vector<LivestockPlace>& animals);

    /// Raises one drone level by 1: `type` 0 speed, 1 count; ignored while locked. No highest-level
    /// check: the upgrade window offers a level-up only below it.
    void DroneLevelUp(int buildingID, int type);
    /// Whether level index `level` is the building's highest; false for a building without rows.
    bool DronePropertyIsMaxLevel(int buildingID, int level) const;

    std::map<int, BuildingData> buildingDataDIC;
    std::vector<BuildingConfig> buildingConfigs;
    std::map<int, std::vector<DroneLevelConfig>> buildingLevelConfigDIC;

    ItemServices* itemServices = nullptr;
    UserDataServices* userDataServices = nullptr;
    engine::Ref<BuildingManager> buildingManager;  ///< none once its object is gone
    engine::Ref<PoolManager> poolManager;

  private:
    /// Brings the stored record's values into the tables' ranges (one error each, the rest kept).
    void CheckStoredBuildings(const ProductionServices* production);
    void LoadBuildingConfig();
    void LoadBuildingLevelConfig();
};
