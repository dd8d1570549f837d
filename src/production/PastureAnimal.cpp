#include "production/PastureAnimal.h"

#include "engine/core/SceneObject.h"
#include "framework/GameLookup.h"
#include "production/AI_Drone.h"
#include "tables/LanguageServices.h"
#include "ui/base/UIManager.h"
#include "world/PoolManager.h"

void PastureAnimal::Init() {
    BaseAnimal::Init();
    languageServices = &Game().Service<LanguageServices>();
    collectCoolDown = static_cast<float>(livestockConfig.CollectCoolDown);
    ShowReady();
}

void PastureAnimal::OnUpdate() {
    const engine::Vec2 before = transform().Position2D();
    BaseAnimal::OnUpdate();
    KeepDoorClear(before);
    if (collectCoolDown > 0) {
        collectCoolDown -= FrameTime();
        // The last fraction of a second is not waited for.
        if (collectCoolDown < 1) collectCoolDown = 0;
    }
    ShowReady();
}

void PastureAnimal::OnCollect(engine::SceneObject* pickupTarget) {
    if (collectCoolDown > 0) {
        UIManager* ui = uIManager ? uIManager.Get() : &Game().Manager<UIManager>();
        ui->ShowNAG(languageServices ? languageServices->GetLanguage(kCoolDownKey) : std::string());
        return;
    }
    if (dropCount > 0) {
        if (PoolManager* pool = poolManager.Get())
            pool->OutDropItems(dropCount, dropItemConfig, transform().Position2D(), pickupTarget, false);
        collectCoolDown = static_cast<float>(livestockConfig.CollectCoolDown);
    }
    if (AI_Drone* d = drone.Get()) {
        // Cleared before CollectDone, so the animal already counts as free while the drone
        // finishes.
        drone.Reset();
        d->CollectDone();
    }
    ShowReady();
}

void PastureAnimal::ShowReady() {
    // Switches the mark only when its state differs, as this runs every frame.
    if (engine::SceneObject* mark = readyRoot.Get())
        if (mark->ActiveSelf() != CanCollect()) mark->SetActive(CanCollect());
}

void PastureAnimal::KeepDoorClear(engine::Vec2 before) {
    if (doorClearance <= 0 || !actionEnable) return;
    if (engine::Vec2::Distance(before, doorPoint) < doorClearance) {
        // Born at the door (or saved there): no standing about until it is out of the way.
        if (!isMoving) MoveAction();
        return;
    }
    // From outside, the step that would enter is not taken: it stands at the edge instead.
    if (engine::Vec2::Distance(transform().Position2D(), doorPoint) < doorClearance) {
        transform().SetPosition(engine::Vec3(before, transform().Position().z));
        IdleAction();
    }
}
