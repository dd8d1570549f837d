/*
 * Shows a building's drone speed and count levels and raises them. Init gathers the lines under
 * itemRoot, and UpdateItems fills them from the building's record and level table, so buildingID
 * must be set before OnOpen. ItemLevelUpOnClick takes one of three paths by price and gold;
 * whenever it raises a level, the lines are filled again afterwards so that they show the new
 * level and price.
 */
#include "ui/UI_DroneLevelUp.h"

#include "ads/SDKManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "framework/GameLookup.h"
#include "production/services/BuildingServices.h"
#include "save/UserDataServices.h"
#include "tables/LanguageServices.h"
#include "ui/UI_DroneFreeLevelUp.h"
#include "ui/UI_DroneLevelUpItem.h"
#include "ui/base/UIManager.h"

namespace {
// Line type of the speed property; any other type is handled as drone count.
constexpr int kSpeedLine = 0;
}  // namespace

void UI_DroneLevelUp::Init() {
    UIBase::Init();
    userDataServices = &Game().Service<UserDataServices>();
    buildingServices = &Game().Service<BuildingServices>();
    languageServices = &Game().Service<LanguageServices>();
    // Emptied first so that a repeated Init does not list the lines twice.
    items.clear();
    if (engine::SceneObject* root = itemRoot.Get())
        for (const auto& child : root->Children())
            if (auto* line = child->GetComponent<UI_DroneLevelUpItem>()) {
                line->Init(this);
                items.emplace_back(line);
            }
    if (engine::Button* b = closeButton.Get()) b->onClick.AddListener([this] { CloseOnClick(); });
}

void UI_DroneLevelUp::OnOpen() {
    UIBase::OnOpen();
    UpdateItems();
}

void UI_DroneLevelUp::CloseSelf() {
    if (UIManager* m = uIManager.Get()) m->CloseWindows<UI_DroneLevelUp>();
}

void UI_DroneLevelUp::UpdateItems() {
    // May be null; the lines then show level 0.
    const BuildingData* record = buildingServices->GetBuildingData(buildingID);
    for (const auto& ref : items) {
        UI_DroneLevelUpItem* line = ref.Get();
        if (!line) continue;
        const bool speed = line->levelType == kSpeedLine;
        const int level = record ? (speed ? record->DroneSpeedLevel : record->DroneCountLevel) : 0;
        const DroneLevelConfig current = buildingServices->GetDroneLevelConfig(buildingID, level);
        const std::string value = speed ? UI_DroneLevelUpItem::Decimal(current.DroneMoveSpeed)
                                        : UI_DroneLevelUpItem::Decimal(current.DroneCount);
        if (buildingServices->DronePropertyIsMaxLevel(buildingID, level)) {
            line->OnMaxLevel(level, value);
            continue;
        }
        // The price of the next level is read from the row of the current one.
        const DroneLevelConfig next = buildingServices->GetDroneLevelConfig(buildingID, level + 1);
        // A zero value in the next row also marks the end of the table, so the line shows as maxed
        // even when the level check above passed.
        const bool noNext = speed ? next.DroneMoveSpeed == 0 : next.DroneCount == 0;
        if (noNext) {
            line->OnMaxLevel(level, value);
            continue;
        }
        const std::string nextValue = speed ? UI_DroneLevelUpItem::Decimal(next.DroneMoveSpeed)
                                            : UI_DroneLevelUpItem::Decimal(next.DroneCount);
        // At level 2, for example, the line shows the values of rows 2 and 3 and the price from
        // row 2.
        line->OnUpdate(level, value, nextValue, speed ? current.SpeedCost : current.CountCost);
    }
}

void UI_DroneLevelUp::ItemLevelUpOnClick(int type, int cost) {
    // Without a record the level-up would be ignored; nothing may be charged for it.
    if (!buildingServices->GetBuildingData(buildingID)) return;
    const int id = buildingID;
    const bool speed = type == kSpeedLine;
    // Builds the level number for the events, counting from 1: a stored level of 1 gives "2". It
    // reads the record when called, so call it only after DroneLevelUp.
    auto newLevelNumber = [this, id, speed] {
        const BuildingData* record = buildingServices->GetBuildingData(id);
        const int level = record ? (speed ? record->DroneSpeedLevel : record->DroneCountLevel) : 0;
        return std::to_string(level + 1);
    };

    if (cost <= 0) {
        buildingServices->DroneLevelUp(id, type);
        UpdateItems();
        Game().Adverts().GAEvent((speed ? "ad_robot_upgrade_rate_" : "ad_robot_upgrade_amout_") +
                                 newLevelNumber());
        return;
    }

    const int gold = userDataServices->GetUserResources(UserResourcesType::Gold);
    // Gold equal to the price is enough: with a price of 100, 100 gold buys the level and 99 leads
    // to the offer.
    if (gold < cost) {
        // The offer window grants the same level-up for an advert; it sends "ad_coin" itself.
        UIManager* m = uIManager.Get();
        if (!m) return;
        BuildingServices* buildings = buildingServices;
        engine::Ref<UI_DroneLevelUp> self(this);
        // Holds the building id by value and the service directly, so the level-up still reaches
        // the right building if this window has closed or changed building; only the refresh needs
        // the window.
        CallBack<> levelUp = [buildings, id, type, self] {
            buildings->DroneLevelUp(id, type);
            if (UI_DroneLevelUp* window = self.Get()) window->UpdateItems();
        };
        m->OpenWindowsAsync<UI_DroneFreeLevelUp>().Subscribe(
            [levelUp](UI_DroneFreeLevelUp* const& offer) { offer->SetCallBack(levelUp); });
        return;
    }

    buildingServices->DroneLevelUp(id, type);
    // The price goes in as a negative amount, so a cost of 50 is passed as -50.
    userDataServices->UtilityCurvesResources(-cost, UserResourcesType::Gold);
    UpdateItems();
    // Speed raised to stored level 1 on building 3 sends "Building_3_Rate_2".
    Game().Adverts().GAEvent("Building_" + std::to_string(id) + (speed ? "_Rate_" : "_Amout_") +
                             newLevelNumber());
}
