/*
 * Takes one farm plot through planting, growth and harvest. Its state is `isClearing` (no crop
 * stands) and `growthStage`, loaded at the start from the production service under `areaID`. A
 * one-second tick raises the stage until the last one, where the plot is ripe; collecting then
 * drops the goods and empties it. Planting and growth both advance through UpdateCycle. A crop
 * change that arrives while a crop stands is parked until the harvest.
 */
#include "production/ProductionArea_Farm.h"

#include <string>

#include "ads/SDKManager.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/GameLookup.h"
#include "production/AI_Drone.h"
#include "production/FarmItem.h"
#include "production/services/BuildingServices.h"
#include "production/services/ProductionServices.h"
#include "save/UserDataServices.h"
#include "tables/ItemServices.h"
#include "tables/LanguageServices.h"
#include "ui/base/UIManager.h"
#include "world/PoolManager.h"

void ProductionArea_Farm::Init() {
    languageServices = &Game().Service<LanguageServices>();
    itemServices = &Game().Service<ItemServices>();
    buildingServices = &Game().Service<BuildingServices>();
    productionServices = &Game().Service<ProductionServices>();
    userDataServices = &Game().Service<UserDataServices>();
    poolManager.Reset(&Game().Manager<PoolManager>());

    productionConfig = productionServices->GetProductionConfig(productionID);
    productionSpriteConfig = productionServices->GetProductionSpriteConfig(productionID);
    isChangeConfigs = false;

    // The yield is rolled once: every harvest until the next start gives this item and count.
    dropCount = 0;
    dropItemConfig = ItemConfig{};
    dropItemConfig = itemServices->GetDropItemConfig(productionConfig.DropID, dropCount);
    if (engine::SpriteRenderer* icon = iconSpriteRenderer.Get()) {
        const ItemSprite* picture = itemServices->GetItemSprite(dropItemConfig.SpriteIndex);
        icon->sprite = picture ? engine::Sprite(picture->path) : engine::Sprite();
    }

    isClearing = productionServices->GetFarmIsClearings(areaID);
    growthStage = productionServices->GetFarmStage(areaID);
    // Stages count from 0, so four entries give stages 0 to 3 and the crop is ripe at 3.
    maxGrowthStage = static_cast<int>(productionSpriteConfig.Stage.size()) - 1;
    cycleTime = 0;

    // Emptied first, so a repeated start does not list the same crop sprites twice.
    farmItems.clear();
    if (engine::SceneObject* root = farmItemRoot.Get())
        for (const auto& child : root->Children())
            if (FarmItem* item = child->GetComponent<FarmItem>()) farmItems.emplace_back(item);
    // An empty plot shows no crop but keeps the order of its stored stage.
    const engine::Sprite sprite = isClearing ? engine::Sprite() : StageSprite(growthStage);
    for (auto& item : farmItems)
        if (FarmItem* f = item.Get()) f->OnGrowth(sprite, StageOrder(growthStage));

    StartCycle();
}

void ProductionArea_Farm::StartCycle() {
    // Two running timers would make the crop grow at double speed.
    cycleDB.Dispose();
    cycleDB = GetScene().Interval(1.0).Subscribe([this](const int64_t&) { CycleTick(); });
}

void ProductionArea_Farm::CycleTick() {
    // An empty or ripe plot does not count time. The last test also keeps the division below from
    // a zero divisor.
    if (isClearing || growthStage >= maxGrowthStage || maxGrowthStage <= 0) return;
    ++cycleTime;
    // Whole seconds per stage; a period shorter than the stage count advances every tick.
    const int stageSeconds = productionConfig.Period / maxGrowthStage;
    // A Period of 100 over three steps gives 33 seconds each, the remainder being lost, so a crop
    // at stage 0 is ripe after 99 ticks. A Period of 2 gives 0, and every tick advances.
    if (cycleTime >= stageSeconds) {
        UpdateCycle();
        cycleTime = 0;
    }
}

// Shared by the tick and by planting. The service is told of each new stage at once, and the
// seconds start again from 0 for the next one.
void ProductionArea_Farm::UpdateCycle() {
    ++growthStage;
    productionServices->SetFarmStage(areaID, growthStage);
    DrawStage(growthStage);
    cycleTime = 0;
}

// The `Stage` list serves twice: its length sets the number of stages and its values are the
// sorting orders. A stage outside it, such as -1 after a harvest, gets order 0.
int ProductionArea_Farm::StageOrder(int stage) const {
    const auto& orders = productionSpriteConfig.Stage;
    if (stage < 0 || static_cast<size_t>(stage) >= orders.size()) return 0;
    return orders[static_cast<size_t>(stage)];
}

engine::Sprite ProductionArea_Farm::StageSprite(int stage) const {
    if (stage < 0) return engine::Sprite();
    // By the current sprite row's prefix, so that a crop change also changes the pictures.
    const engine::PictureEntry* picture = productionServices->FindProductionSprite(
        productionSpriteConfig.SpritePrefix + "_" + std::to_string(stage));
    return picture ? engine::Sprite(picture->path) : engine::Sprite();
}

void ProductionArea_Farm::DrawStage(int stage) {
    const engine::Sprite sprite = StageSprite(stage);
    const int order = StageOrder(stage);
    for (auto& item : farmItems)
        if (FarmItem* f = item.Get()) f->OnGrowth(sprite, order);
}

bool ProductionArea_Farm::IsRipe() {
    return growthStage >= maxGrowthStage;
}

bool ProductionArea_Farm::Interactive() {
    return isClearing || IsRipe();
}

bool ProductionArea_Farm::IsDroneWorking() const {
    return static_cast<bool>(drone);
}

// The plot's state, not the caller, decides what happens: an empty plot is planted, a ripe one
// harvested, and a growing one only brings up a toast. Releasing the drone and sending the event
// belong to work by hand, so a drone's own call returns before them.
void ProductionArea_Farm::OnManualCollect(engine::SceneObject* pickupTarget, bool isPlayer) {
    if (isClearing) {
        // Planting.
        isClearing = false;
        productionServices->SetFarmIsClearings(areaID, false);
        userDataServices->SetGuideStepComplete(GuideStep::PlantPlot);
        UpdateCycle();
        if (!isPlayer) return;
        ReleaseDrone();
        // Planting during the guide sends no event.
        if (userDataServices->IsGuide()) return;
        SendDesignEvent("PlantFarm_");
        return;
    }

    // Harvesting.
    if (!IsRipe()) {
        Game().Manager<UIManager>().ShowNAG(languageServices->GetLanguage(kNotRipeKey));
        return;
    }
    // Each crop sprite drops the full count: four sprites with a `dropCount` of 2 make four drops
    // of 2.
    if (PoolManager* pool = poolManager.Get())
        for (auto& item : farmItems)
            if (FarmItem* f = item.Get(); f && dropCount > 0)
                pool->OutDropItems(dropCount, dropItemConfig, f->transform().Position2D(), pickupTarget,
                                   false);
    OnCollect();
    if (!isPlayer) return;
    ReleaseDrone();
    SendDesignEvent("CollectFarm_");
}

// Clearing the reference makes IsDroneWorking false, so the farm's next pass may send a drone here
// again.
void ProductionArea_Farm::ReleaseDrone() {
    if (AI_Drone* d = drone.Get()) d->CollectDone();
    drone.Reset();
}

void ProductionArea_Farm::SendDesignEvent(const char* prefix) const {
    // Area 3 with item 12 gives "PlantFarm_3_12"; the last number is the dropped item's ID, not
    // the crop's.
    Game().Adverts().GAEvent(prefix + std::to_string(areaID) + "_" + std::to_string(dropItemConfig.ID));
}

void ProductionArea_Farm::OnCollect() {
    for (auto& item : farmItems)
        if (FarmItem* f = item.Get()) f->OnGrowth(engine::Sprite(), 0);
    // With -1 here, the UpdateCycle of the next planting lands on stage 0. The stored stage is 0
    // instead, and the stored empty flag is what makes the start show no crop.
    growthStage = -1;
    isClearing = true;
    productionServices->SetFarmStage(areaID, 0);
    productionServices->SetFarmIsClearings(areaID, true);
    // Comes last, when no crop stands any more, so a parked change cannot alter a growing one.
    CheckConfig();
}

// An empty plot takes the new rows at once. Otherwise they are parked, and a second change before
// the harvest replaces the first.
void ProductionArea_Farm::OnChangeConfig(int newProductionID, float gainTime) {
    const ProductionConfig& row = productionServices->GetProductionConfig(newProductionID);
    const ProductionSpriteConfig& spriteRow = productionServices->GetProductionSpriteConfig(newProductionID);
    if (isClearing) {
        productionConfig = row;
        productionSpriteConfig = spriteRow;
        autoCollectTime = gainTime;
        isChangeConfigs = false;
        return;
    }
    nextProductionConfig = row;
    nextProductionSpriteConfig = spriteRow;
    nextGainTime = gainTime;
    isChangeConfigs = true;
}

void ProductionArea_Farm::CheckConfig() {
    if (!isChangeConfigs) return;
    productionConfig = nextProductionConfig;
    productionSpriteConfig = nextProductionSpriteConfig;
    autoCollectTime = nextGainTime;
    isChangeConfigs = false;
}

void ProductionArea_Farm::OnAutoPlant() {
    // On a standing crop UpdateCycle would push growth one stage ahead, so the call is ignored
    // there.
    if (!isClearing) return;
    isClearing = false;
    UpdateCycle();
}

// Growth stands still from here until StartCycle runs again; stage and planted state are kept.
void ProductionArea_Farm::DeleteCycleDisposable() {
    cycleDB.Dispose();
}
