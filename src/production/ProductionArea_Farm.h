#pragma once
// A farm plot: empty, or growing one crop through its stages on a one-second timer until ripe.
// The player or a drone plants an empty plot and harvests a ripe one; a harvest throws the plot's
// yield as drops toward the harvester and leaves the plot empty.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/rx/Subscription.h"
#include "production/ProductionArea.h"
#include "production/records/ProductionConfig.h"
#include "production/records/ProductionSpriteConfig.h"
#include "tables/ItemConfig.h"

namespace engine {
class SceneObject;
class SpriteRenderer;
}  // namespace engine
class AI_Drone;
class BuildingServices;
class FarmItem;
class ItemServices;
class LanguageServices;
class PoolManager;
class ProductionServices;
class UIManager;
class UserDataServices;

class ProductionArea_Farm : public ProductionArea {
  public:
    /// Language key of the toast for harvesting an unripe plot.
    static constexpr const char* kNotRipeKey = "10029";

    /// Fetches its rows, rolls the yield once, reads its saved state, draws the crop and starts
    /// the growth timer.
    void Init() override;
    /// An empty plot is planted; a ripe one is harvested (its drops fly to `pickupTarget`); an
    /// unripe one answers with a toast. By the player, it also releases an assigned drone.
    void OnManualCollect(engine::SceneObject* pickupTarget, bool isPlayer) override;
    /// Plants an empty plot without storing the flag.
    void OnAutoPlant() override;
    /// Changes the crop at once on an empty plot, else at the next harvest.
    void OnChangeConfig(int productionID, float gainTime) override;
    /// Empty or ripe.
    bool Interactive() override;
    bool IsRipe() override;

    /// (Re)subscribes the one-second growth timer.
    void StartCycle();
    /// Advances one stage, stores it and redraws the crop.
    void UpdateCycle();
    /// Empties the plot (after a harvest) and applies a pending crop change.
    void OnCollect();
    /// Applies a pending crop change.
    void CheckConfig();
    void DeleteCycleDisposable();
    /// Whether a drone is assigned.
    bool IsDroneWorking() const;

    engine::Ref<AI_Drone> drone;

    // Editor values.
    engine::Ref<engine::SceneObject> farmItemRoot;
    engine::Ref<engine::SpriteRenderer> iconSpriteRenderer;

    ProductionConfig productionConfig;
    ProductionSpriteConfig productionSpriteConfig;
    ProductionConfig nextProductionConfig;
    ProductionSpriteConfig nextProductionSpriteConfig;
    float nextGainTime = 0;
    bool isChangeConfigs = false;
    float autoCollectTime = 0;

    ItemConfig dropItemConfig;
    int dropCount = 0;
    std::vector<engine::Ref<FarmItem>> farmItems;
    int growthStage = 0;
    int maxGrowthStage = 0;
    int cycleTime = 0;
    bool isClearing = true;
    engine::rx::Subscription cycleDB;

    LanguageServices* languageServices = nullptr;
    ItemServices* itemServices = nullptr;
    BuildingServices* buildingServices = nullptr;
    ProductionServices* productionServices = nullptr;
    UserDataServices* userDataServices = nullptr;
    engine::Ref<PoolManager> poolManager;

  protected:
    void Destroyed() override { DeleteCycleDisposable(); }

  private:
    void CycleTick();
    /// The current crop's picture of `stage`; none below 0 or when the set has no such picture.
    engine::Sprite StageSprite(int stage) const;
    /// Every crop sprite shows `stage` of the current crop (none below 0) at that stage's order.
    void DrawStage(int stage);
    /// The sorting order the current crop's row gives `stage`; 0 outside the row.
    int StageOrder(int stage) const;
    /// Releases the assigned drone, which flies home without a job.
    void ReleaseDrone();
    void SendDesignEvent(const char* prefix) const;
};
