// The player's interactions with the features built on walking and gathering: selling at the
// shop, working plots and livestock by hand, the delayed drone window after emptying a building,
// and paying gold into island link points.
#include <algorithm>
#include <climits>
#include <string>

#include "ads/SDKManager.h"
#include "engine/core/Scene.h"
#include "framework/GameLookup.h"
#include "player/Player.h"
#include "player/PlayerWindows.h"
#include "production/Building.h"
#include "production/PastureAnimal.h"
#include "production/ProductionArea.h"
#include "save/UserDataServices.h"
#include "tables/ItemServices.h"
#include "ui/base/UIManager.h"
#include "world/DropItem.h"
#include "world/IslandLinkPoint.h"
#include "world/PoolManager.h"
#include "world/SinglePool.h"
#include "world/services/ChestServices.h"

namespace {

using engine::SceneObject;

/// Most item/coin pairs flying for one backpack slot.
constexpr int kMaxSellDrops = 5;
/// The delivery amount per frame doubles after this many seconds.
constexpr float kDeliveryStep = 0.3f;
constexpr double kDroneMenuDelay = 1.0;

/// One drop from the drop pool, started and given its picker; false when the pool has none.
bool FlyDrop(PoolManager& pools, const ItemConfig& config, engine::Vec2 from, int carry, SceneObject* to,
             bool fixedTarget) {
    SinglePool* pool = pools.dropItemPool.Get();
    if (!pool) return false;
    SceneObject* member = pool->nextThing();
    if (!member) return false;
    DropItem* drop = member->GetComponent<DropItem>();
    if (!drop) {
        member->SetActive(false);
        return false;
    }
    drop->Init(config, from, carry);
    drop->PickUp(to, fixedTarget);
    return true;
}

}  // namespace

// ---- the shop --------------------------------------------------------------------------------

void Player::SellAllGoodsInShop(SceneObject* sellTarget) {
    if (!userDataServices || !itemServices) return;
    const engine::Vec2 here = transform().Position2D();
    const engine::Vec2 shop = sellTarget ? sellTarget->transform().Position2D() : here;
    const ItemConfig& gold = itemServices->GetItemConfig(static_cast<int>(UserResourcesType::Gold));
    const int slots = static_cast<int>(userDataServices->GetUserItemDatas().size());
    for (int index = 0; index < slots; ++index) {
        const UserItemData slot = userDataServices->GetUserItemDatas()[index];
        if (!slot.HasItem() || slot.count <= 0) continue;
        const ItemConfig& item = itemServices->GetItemConfig(slot.id);
        const int total = item.SaleValue(slot.count);
        const int n = std::min(slot.count, kMaxSellDrops);
        for (int j = 0; j < n; ++j) {
            if (poolManager) {
                FlyDrop(*poolManager, item, here, 1, sellTarget, true);
                // The coins carry the whole sale between them; the first takes the remainder.
                const int carry = total / n + (j == 0 ? total % n : 0);
                FlyDrop(*poolManager, gold, shop, carry, &Owner(), false);
            }
        }
        userDataServices->SubItemOnIndex(index);
    }
}

// ---- plots and livestock ---------------------------------------------------------------------

void Player::CollectProductionArea() {
    SceneObject* target = productionAreaTarget.Get();
    if (!target) return;
    ProductionArea* area = target->GetComponentInParent<ProductionArea>();
    if (!area) return;
    if (area->IsRipe() && chestServices) chestServices->TriggerRandomChest(target->transform().Position2D());
    area->OnManualCollect(&Owner(), true);
}

void Player::CollectPastureBiological() {
    SceneObject* target = pastureBiologicalTarget.Get();
    if (!target) return;
    PastureAnimal* animal = target->GetComponentInParent<PastureAnimal>();
    if (!animal) return;
    if (animal->collectCoolDown <= 0 && chestServices)
        chestServices->TriggerRandomChest(animal->transform().Position2D());
    animal->OnCollect(nullptr);
    Game().Adverts().GAEvent("Click_Hen_" + std::to_string(animal->animalID));
}

// ---- the drone window after emptying a building ----------------------------------------------

void Player::SubBuildingInteractive() {
    delayOpenDroneMenuDB.Dispose();
    delayOpenDroneMenuDB = GetScene().Timer(kDroneMenuDelay).Subscribe([this](const int64_t&) {
        if (buildingTarget) {
            Game().Manager<UIManager>().OpenWindowsAsync<DroneWindowView>().Subscribe(
                [this](DroneWindowView* const& w) {
                    // The building the player stands at when the window comes up.
                    SceneObject* now = buildingTarget.Get();
                    const Building* b = now ? now->GetComponentInParent<Building>() : nullptr;
                    if (b) w->SetBuildingID(b->buildingID);
                });
        }
        delayOpenDroneMenuDB.Dispose();
    });
}

void Player::UnSubBuildingInteractive() {
    delayOpenDroneMenuDB.Dispose();
}

// ---- island link points ----------------------------------------------------------------------

void Player::StartUnlockIsland() {
    SceneObject* target = islandLinkTarget.Get();
    if (!target) return;
    deliveryTime = 0;
    deliveryValue = 1;
    islandLinkPoint.Reset(target->GetComponentInParent<IslandLinkPoint>());
    DisposeUnlockIslandUpdateDB();
    unlockIslandUpdateDB = GetScene().EveryFrame().Subscribe([this](const int64_t&) {
        if (!islandLinkTarget) return;
        IslandLinkPoint* point = islandLinkPoint.Get();
        if (!point || !userDataServices) {
            DisposeUnlockIslandUpdateDB();
            return;
        }
        deliveryTime += GetScene().time().deltaTime;
        if (deliveryTime >= kDeliveryStep) {
            // Saturates: a long stay on a large price must not wrap the amount negative.
            deliveryValue = deliveryValue > INT_MAX / 2 ? INT_MAX : deliveryValue * 2;
            deliveryTime = 0;
        }
        const int gold = userDataServices->GetUserResources(UserResourcesType::Gold);
        if (gold < deliveryValue) deliveryValue = gold;
        const int taken = point->OnDelivery(deliveryValue);
        // The last pour can overshoot the price; the record keeps what is still owed, never a
        // debt below nothing, which the save's own check would report at every start.
        userDataServices->SetMapUnlockCost(point->mapID, std::max(0, point->cost));
        userDataServices->UtilityCurvesResources(-taken, UserResourcesType::Gold);
        if (taken <= 0) {
            Game().Adverts().GAEvent("UnlockMapFail_" + std::to_string(point->mapID));
            DisposeUnlockIslandUpdateDB();
        }
    });
}

void Player::DisposeUnlockIslandUpdateDB() {
    unlockIslandUpdateDB.Dispose();
}
