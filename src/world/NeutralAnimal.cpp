/*
 * Keeps the hit points of a wild animal on top of BaseAnimal's behaviour. OnHit lowers them and
 * either shows the bar and flees, or sends out the drops and disables the animal; Init and OnReset
 * fill them again. The bar's hiding timer is held in hideHPDB and captures this object, so it is
 * released on each new hit and whenever the animal goes inactive.
 */
#include "world/NeutralAnimal.h"

#include "engine/core/Scene.h"
#include "world/MapManager.h"
#include "world/PoolManager.h"

void NeutralAnimal::Init() {
    BaseAnimal::Init();
    actionEnable = true;
    currentHP = maxHP;
    if (engine::SpriteRenderer* fill = HPSprite.Get()) HPStartWidth = fill->DrawnSize().x;
}

void NeutralAnimal::OnReset() {
    actionEnable = true;
    currentHP = maxHP;
    if (engine::SceneObject* bar = HPRoot.Get()) bar->SetActive(false);
}

void NeutralAnimal::OnUpdate() {
    BaseAnimal::OnUpdate();
}
void NeutralAnimal::GetAction() {
    BaseAnimal::GetAction();
}
void NeutralAnimal::IdleAction() {
    BaseAnimal::IdleAction();
}
void NeutralAnimal::MoveAction() {
    BaseAnimal::MoveAction();
}

void NeutralAnimal::Tick(float) {
    OnUpdate();
}

void NeutralAnimal::OnHit(float damage, engine::SceneObject* injurer) {
    currentHP -= damage;
    if (currentHP > 0) {
        UpdateHP();
        Flee(injurer);
        return;
    }
    if (dropCount > 0)
        if (PoolManager* pools = poolManager.Get())
            pools->OutDropItems(dropCount, dropItemConfig, transform().Position2D(), injurer, false);
    Disable();
}

void NeutralAnimal::Disable() {
    if (MapManager* map = mapManager.Get()) map->SubNeutralAnimalCount(animalID);
    hideHPDB.Dispose();
    actionEnable = false;
    Owner().SetActive(false);
}

void NeutralAnimal::UpdateHP() {
    engine::SceneObject* bar = HPRoot.Get();
    if (!bar) return;
    bar->SetActive(true);
    // Drops the running timer, so hits at 0 s and 3 s hide the bar at 8 s, not at 5 s.
    hideHPDB.Dispose();
    hideHPDB = GetScene().Timer(kHPShowTime).Subscribe([this](const int64_t&) {
        if (engine::SceneObject* b = HPRoot.Get()) b->SetActive(false);
        hideHPDB.Dispose();
    });
    const float f = maxHP > 0 ? engine::Clamp01(currentHP / maxHP) : 0.f;
    if (engine::SpriteRenderer* fill = HPSprite.Get()) {
        const engine::Vec2 drawn = fill->DrawnSize();
        fill->size = {f * HPStartWidth, drawn.y};
        engine::Vec3 local = fill->transform().LocalPosition();
        // Moves the fill left by half the width it lost: with a start width of 2 and f = 0.5 it is
        // 1 wide at x = -0.5, so a centred fill keeps its left edge at -1.
        local.x = f * HPStartWidth * 0.5f - HPStartWidth * 0.5f;
        fill->transform().SetLocalPosition(local);
    }
}

void NeutralAnimal::Deactivated() {
    // However the animal went, its bar timer must not outlive this life.
    hideHPDB.Dispose();
}
