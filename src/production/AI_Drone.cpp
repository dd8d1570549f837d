/*
 * Flies one job as a small state machine stepped by Tick: out to the target, hover, act once,
 * home, deliver. While active is set, isExecuteOrdering marks the hover and collectDone the way
 * back; with neither set the drone is outbound. Once active is cleared the goods have been handed
 * over, and Tick only waits for late drops. Building::CreateDrone must fill in the order (target,
 * home, building ID, speed, duration) before the job starts, and OrderDone reports back to that
 * building.
 */
#include "production/AI_Drone.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/AnimStateMachine.h"
#include "framework/GameLookup.h"
#include "production/Building.h"
#include "production/PastureAnimal.h"
#include "production/ProductionArea_Farm.h"
#include "production/services/BuildingServices.h"
#include "world/DropItem.h"
#include "world/PoolManager.h"
#include "world/SinglePool.h"

// Leaves orderTarget, orderCenter, orderBuildingID, moveSpeed and collectDuration alone, because
// CreateDrone sets them just before this call. Resetting them here would wipe the new job.
void AI_Drone::Init() {
    buildingServices = &Game().Service<BuildingServices>();
    poolManager.Reset(&Game().Manager<PoolManager>());
    waitingForDrops = false;
    waitedForDrops = 0;
    goodsDatas.clear();
    isExecuteOrdering = false;
    active = true;
    collectDone = false;
    collectTime = 0;
    animName = kIdleState;
    animState = 0;
}

void AI_Drone::Tick(float dt) {
    if (!active) {
        // The job is over but the object is still out of the pool. It goes back as soon as no drop
        // is heading here, or after kMaxWaitForDrops seconds at the latest.
        if (waitingForDrops) {
            waitedForDrops += dt;
            if (!DropsOnTheWay() || waitedForDrops >= kMaxWaitForDrops) {
                waitingForDrops = false;
                Owner().SetActive(false);
            }
        }
        return;
    }
    const engine::Vec2 here = transform().Position2D();
    // Stays zero when there is nowhere to go, which makes the step length below 0.
    engine::Vec2 d;
    bool move = true;
    if (isExecuteOrdering) {
        collectTime += dt;
        // ExecuteCollect clears isExecuteOrdering and sets collectDone, so the next Tick takes the
        // way home and the action happens once per job.
        if (collectTime >= collectDuration) {
            collectTime = 0;
            ExecuteCollect();
        }
        // Follow a target that walks away while hovering over it.
        if (engine::SceneObject* target = orderTarget.Get()) {
            d = target->transform().Position2D() - here;
            if (d.Length() <= triggerRadius) move = false;
        }
    } else {
        // Flight resets the animation every frame. On arrival GetActionAnim may replace it, and
        // that choice then holds for the whole hover, since this branch is not entered again until
        // the action is done.
        animState = 0;
        animName = kIdleState;
        if (collectDone) {
            if (Building* home = orderCenter.Get()) {
                d = home->transform().Position2D() - here;
                if (d.Length() <= triggerRadius) OrderDone();
            } else {
                // The building is gone: its stock still takes the goods, so end the job here.
                OrderDone();
            }
        } else if (engine::SceneObject* target = orderTarget.Get()) {
            d = target->transform().Position2D() - here;
            if (d.Length() <= triggerRadius) {
                isExecuteOrdering = true;
                GetActionAnim();
            }
        } else {
            // The target is gone before the drone reached it: nothing to do there, fly home.
            CollectDone();
        }
    }
    // OrderDone above clears active, so a drone that has just delivered does not move any further.
    if (move && active) {
        // Never past the point aimed at, so a long frame cannot make the drone swing around it.
        const float length = d.Length();
        // At speed 3 and dt 0.1 the step is 0.3, but with only 0.25 left to go it is cut to 0.25.
        const float step = std::min(moveSpeed * dt, length);
        transform().SetPosition(transform().Position() + engine::Vec3(d.Normalized() * step, 0));
    }
    // OrderDone may have switched the object off during this very Tick; there is nothing left to
    // animate then.
    if (Owner().ActiveSelf()) PlayAnim(animName, animState);
}

void AI_Drone::PlayAnim(const std::string& state, int value) {
    if (engine::AnimStateMachine* a = anim.Get()) {
        // Only the idle state is swapped for the carrying look. The integer parameter keeps the
        // value passed in, so carrying still counts as flying.
        const bool carrying = state == kIdleState && !goodsDatas.empty() && a->HasState(kCarryState);
        a->Play(carrying ? std::string(kCarryState) : state);
        a->SetInteger(kStateParameter, value);
    }
}

void AI_Drone::GetActionAnim() {
    engine::SceneObject* target = orderTarget.Get();
    if (!target) return;
    if (droneType == DroneType::Pasture) {
        PastureAnimal* animal = target->GetComponent<PastureAnimal>();
        // An animal that cannot be collected from leaves the idle animation in place during the
        // hover.
        if (animal && animal->CanCollect()) {
            animName = kGetUpState;
            animState = 1;
        }
        return;
    }
    ProductionArea_Farm* plot = target->GetComponent<ProductionArea_Farm>();
    // Anything that is not a ripe plot gets the planting look, including a target without the farm
    // component.
    if (plot && plot->IsRipe()) {
        animName = kGetUpState;
        animState = 1;
    } else {
        animName = kGetDownState;
        animState = 2;
    }
}

// Checks the target again instead of relying on what GetActionAnim saw, as its state can change
// during the hover. Whatever is found, the job is marked as done, so the drone always turns for
// home.
void AI_Drone::ExecuteCollect() {
    engine::SceneObject* target = orderTarget.Get();
    if (target && droneType == DroneType::Pasture) {
        PastureAnimal* animal = target->GetComponent<PastureAnimal>();
        if (animal && animal->CanCollect()) {
            PlayAnim(kGetUpState, 1);
            animal->OnCollect(&Owner());
            // Releases the animal only if it still refers to this drone; a reference to another
            // drone must survive. The plot below is treated the same way.
            if (animal->drone == this) animal->drone.Reset();
        }
    } else if (target) {
        ProductionArea_Farm* plot = target->GetComponent<ProductionArea_Farm>();
        if (plot && (plot->IsRipe() || plot->isClearing)) {
            if (plot->IsRipe())
                PlayAnim(kGetUpState, 1);
            else
                PlayAnim(kGetDownState, 2);
            plot->OnManualCollect(&Owner(), false);
            if (plot->drone == this) plot->drone.Reset();
        }
    }
    collectDone = true;
    isExecuteOrdering = false;
}

// Only the flags change here. The next Tick finds collectDone set, skips the target and flies home
// with whatever is already carried.
void AI_Drone::CollectDone() {
    collectDone = true;
    isExecuteOrdering = false;
}

void AI_Drone::AddGoods(int itemID, int count) {
    if (!active) {
        // Drops wait a second before flying, so a fast drone can be home before all of them
        // reach it: what arrives after the delivery still belongs in the building's stock.
        DeliverToBuilding(itemID, count);
        return;
    }
    // Keeps one entry per item: carrying 2 of an item and receiving 3 more gives a single entry of
    // 5.
    auto it = std::find_if(goodsDatas.begin(), goodsDatas.end(),
                           [itemID](const BuildingGoodsData& g) { return g.ItemID == itemID; });
    if (it != goodsDatas.end())
        it->Count += count;
    else
        goodsDatas.push_back(BuildingGoodsData{itemID, count});
}

void AI_Drone::DeliverToBuilding(int itemID, int count) {
    // A negative ID means no building, and the goods are not booked. The stock is changed before
    // the display is refreshed, because UpdateGoodsInfo reads the record again.
    if (orderBuildingID >= 0) buildingServices->AddGoodsToBuilding(orderBuildingID, itemID, count);
    if (Building* home = orderCenter.Get()) home->UpdateGoodsInfo();
}

void AI_Drone::OrderDone() {
    collectTime = 0;
    Building* home = orderCenter.Get();
    // Leaving the list first frees a place under the building's drone limit, even if this object
    // then stays to wait for drops.
    if (home) home->DroneOrderDone(this);
    if (orderBuildingID >= 0)
        for (const BuildingGoodsData& g : goodsDatas)
            buildingServices->AddGoodsToBuilding(orderBuildingID, g.ItemID, g.Count);
    // Must come before Disable, which plays the idle state: with goods still listed the waiting
    // drone would show the carrying look.
    goodsDatas.clear();
    if (home) home->UpdateGoodsInfo();
    Disable();
}

void AI_Drone::Disable() {
    // Cleared before the wait begins, so that AddGoods sends late arrivals straight to the stock
    // instead of into goodsDatas, which nobody would deliver any more.
    active = false;
    if (DropsOnTheWay()) {
        waitingForDrops = true;
        waitedForDrops = 0;
        PlayAnim(kIdleState, 0);
        return;
    }
    waitingForDrops = false;
    Owner().SetActive(false);
}

bool AI_Drone::DropsOnTheWay() const {
    PoolManager* pools = poolManager.Get();
    SinglePool* dropPool = pools ? pools->dropItemPool.Get() : nullptr;
    if (!dropPool) return false;
    for (const auto& child : dropPool->Owner().Children()) {
        if (!child->ActiveSelf()) continue;
        const DropItem* drop = child->GetComponent<DropItem>();
        // A drop counts only if it is live, already picked up and aimed at this very object. Drops
        // lying around or flying to another picker do not hold the drone back.
        if (drop && drop->active && drop->isPickUp && drop->pickUpTarget.Get() == &Owner()) return true;
    }
    return false;
}
