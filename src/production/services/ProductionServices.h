#pragma once
// The production data: the crop and animal kind tables, the crop sprites and the farm plots' save
// record "ProductionData", which the save scheduler has it write when the application pauses or quits.
#include <map>
#include <string>

#include "engine/assets/AssetStore.h"
#include "framework/ServiceBase.h"
#include "production/records/LivestockConfig.h"
#include "production/records/ProductionConfig.h"
#include "production/records/ProductionData.h"
#include "production/records/ProductionSpriteConfig.h"

class ProductionServices : public ServiceBase {
  public:
    TW_CLASS_NAME(ProductionServices)

    static constexpr const char* kProductionDataKey = "ProductionData";
    /// Plots a stored record may cover; more is a damaged record, not a bigger farm.
    static constexpr int kMaxPlots = 1000;

    /// Reads (or creates and writes) the record and starts the four loads.
    void Init() override;
    void OnStart() override {}

    void LoadProductionDatas();
    void SaveProductionDatas();

    /// Stage of plot `farmID`; 0 for an index outside the record.
    int GetFarmStage(int farmID) const;
    /// Stores a plot's stage; a negative index is ignored, one beyond the record pads it with
    /// empty plots (stage 0) first.
    void SetFarmStage(int farmID, int value);
    /// Whether plot `farmID` is empty; true for an index outside the record.
    bool GetFarmIsClearings(int farmID) const;
    /// Stores a plot's emptiness; padding as for SetFarmStage (with true).
    void SetFarmIsClearings(int farmID, bool value);

    /// The crop row; all zeros (with an error) when the ID is missing.
    const ProductionConfig& GetProductionConfig(int productionID) const;
    /// The crop's sprite row; an empty row (with an error) when the ID is missing.
    const ProductionSpriteConfig& GetProductionSpriteConfig(int productionID) const;
    /// SpritePrefix + "_" + stage.
    std::string GetProductionSpriteName(int productionID, int stage) const;
    /// The picture of that stage, or nullptr (no message) when there is none.
    const engine::PictureEntry* GetProductionSprite(int productionID, int stage) const;
    /// The crop picture with that name, or nullptr (no message) when there is none.
    const engine::PictureEntry* FindProductionSprite(const std::string& name) const;
    /// The animal kind's row; all zeros (with an error) when the ID is missing.
    const LivestockConfig& GetLivestockConfig(int livestockID) const;
    const std::map<int, LivestockConfig>& GetLivestockConfigDIC() const { return livestockConfigDIC; }

    ProductionData productionData;
    std::map<int, ProductionConfig> productionConfigDIC;
    std::map<int, ProductionSpriteConfig> productionSpriteConfigDIC;
    std::map<int, LivestockConfig> livestockConfigDIC;
    std::map<std::string, engine::PictureEntry> productionSpriteDIC;  ///< crop pictures by name

  private:
    void LoadProductionSpriteAssets();
    void LoadProductionConfig();
    void LoadProductionSpriteConfig();
    void LoadLivestockConfig();
};

/// Every animal kind's limit (the livestock table's Limit) and a count of 0 beside each: what a
/// pasture and the map count their animals against. Without the service, both are empty.
void ResetLivestockCounts(const ProductionServices* services, std::map<int, int>& limits,
                          std::map<int, int>& counts);
