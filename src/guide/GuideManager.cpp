/*
 * Drives the tutorial pointer from a repeating scene interval. Each tick reads the saved step,
 * resolves it to a scene object, moves the pointer there, and then either logs the target or stops
 * the interval because the tutorial is over. OnAwake must run before InitGuide, which uses the
 * save service without a null check. Targets are resolved afresh on each tick, so a changed
 * backpack, gold count or resource shows up at the next one.
 */
#include "guide/GuideManager.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "framework/GameLookup.h"
#include "player/Player.h"
#include "player/PlayerManager.h"
#include "production/ProductionArea.h"
#include "production/ProductionManager.h"
#include "save/UserDataServices.h"
#include "world/IslandLinkPoint.h"
#include "world/MapManager.h"
#include "world/PoolManager.h"

void GuideManager::Init() {
    hidePosition = {500, 500};
}

void GuideManager::OnAwake() {
    userDataServices = &Game().Service<UserDataServices>();
    mapManager.Reset(&Game().Manager<MapManager>());
    poolManager.Reset(&Game().Manager<PoolManager>());
    playerManager.Reset(&Game().Manager<PlayerManager>());
    productionManager.Reset(&Game().Manager<ProductionManager>());
}

void GuideManager::InitGuide() {
    if (!userDataServices->IsGuide()) {
        Hide();
        return;
    }
    // Drops an interval from an earlier call first, so that calling InitGuide again does not leave
    // two of them moving the pointer.
    guideDB.Dispose();
    engine::Ref<GuideManager> self(this);
    guideDB = GetScene().Interval(kGuideInterval).Subscribe([self](const int64_t&) {
        if (GuideManager* guide = self.Get()) guide->MovePointer();
    });
}

void GuideManager::MovePointer() {
    const int step = userDataServices->GetGuideStep();
    // The target is resolved before the tutorial check, so the tick that finds the tutorial over
    // still places the pointer once before hiding it.
    guideTarget.Reset(TargetOf(step));
    if (engine::SceneObject* pointer = guideTransform.Get()) {
        const engine::Vec2 at = guideTarget ? guideTarget->transform().Position2D() : hidePosition;
        pointer->transform().SetPosition({at.x, at.y, 0});
    }
    if (!userDataServices->IsGuide()) {
        Hide();
        return;
    }
    ReportTarget(step);
}

// Maps a step to the object to point at. A missing manager, an unmet condition or an unknown step
// gives null, which MovePointer turns into the parking position. The returned pointer is borrowed
// from the scene.
engine::SceneObject* GuideManager::TargetOf(int step) {
    switch (step) {
        case GuideStep::PlantPlot: {
            ProductionManager* plots = productionManager.Get();
            ProductionArea* plot = plots ? plots->GetProductionArea(0) : nullptr;
            return plot ? &plot->Owner() : nullptr;
        }
        case GuideStep::SellAtShop:
            if (!userDataServices->ItemDatasHasData()) return nullptr;
            return mapManager ? mapManager->shopTransform.Get() : nullptr;
        case GuideStep::OpenIslandOne: {
            if (userDataServices->GetUserResources(UserResourcesType::Gold) <= 0) return nullptr;
            IslandLinkPoint* link = mapManager ? mapManager->GetIslandLinkPoint(1) : nullptr;
            return link ? &link->Owner() : nullptr;
        }
        case GuideStep::FellTreeOrStone:
            return CheckAllResource();
        default:
            return nullptr;
    }
}

// `best` starts at the range limit and shrinks with each hit, so one strict comparison covers both
// range and nearness. With a tree at 40 units, a stone at 40 does not replace it but a stone at 39
// does; an object at exactly 100 is not taken.
engine::SceneObject* GuideManager::CheckAllResource() {
    PlayerManager* players = playerManager.Get();
    Player* player = players ? players->player.Get() : nullptr;
    PoolManager* pools = poolManager.Get();
    if (!player || !pools) return nullptr;
    const engine::Vec2 from = player->transform().Position2D();
    float best = kResourceRange;
    engine::SceneObject* result = nullptr;
    // Only standing ones: a pool also holds its prototype and the used-up copies waiting to be
    // reused, and a pointer over where a tree once stood would lead the player nowhere.
    auto scan = [&](const std::vector<engine::Ref<SinglePool>>& list) {
        for (const engine::Ref<SinglePool>& pool : list) {
            if (!pool) continue;
            for (const auto& child : pool->Owner().Children()) {
                if (!child->ActiveInHierarchy()) continue;
                const float distance = engine::Vec2::Distance(from, child->transform().Position2D());
                if (distance < best) {
                    best = distance;
                    result = child.get();
                }
            }
        }
    };
    scan(pools->treeWorldResourcePools);
    scan(pools->stoneWorldResourcePools);
    return result;
}

// Disposing the interval ends the ticks. "over" cannot equal a line built by ReportTarget, so it
// serves as a marker that keeps a repeated Hide from logging the message again.
void GuideManager::Hide() {
    guideDB.Dispose();
    if (engine::SceneObject* pointer = guideTransform.Get()) pointer->SetActive(false);
    if (reported_ != "over") engine::Log::Info("guide pointer: the tutorial is over, the pointer is hidden");
    reported_ = "over";
}

void GuideManager::ReportTarget(int step) {
    std::string line = "guide pointer: step " + std::to_string(step) + " -> ";
    if (engine::SceneObject* target = guideTarget.Get()) {
        line += target->Name();
    } else {
        char parked[64];
        std::snprintf(parked, sizeof parked, "none, parked at (%g, %g)", hidePosition.x, hidePosition.y);
        line += parked;
    }
    // The whole text is compared, so a new step is logged even if the target's name stays the
    // same, while ticks with the same step and name stay silent.
    if (line == reported_) return;
    reported_ = line;
    engine::Log::Info(line);
}
