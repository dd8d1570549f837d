/*
 * Carries a dropped item from its pop-out to its picker. PickUp only records who takes it;
 * FixedTick does the flying once Tick has counted itemDuration up to waitTime, and Arrive then
 * decides by the kind of picker. From there the drop either ends in Disable or, when the backpack
 * refuses some of it, returns through LetGo to lying on the ground. The active and isPickUp flags
 * gate the flight, so Init, LetGo and Disable reset the state together.
 */
#include "world/DropItem.h"

#include "audio/SoundCue.h"
#include "engine/core/Scene.h"
#include "framework/GameLookup.h"
#include "save/UserDataServices.h"
#include "tables/ItemServices.h"
#include "world/DropGoodsReceiver.h"
#include "world/DropLanding.h"
#include "world/Walkability.h"
#include "world/WorldPlayer.h"

void DropItem::Init(const ItemConfig& config, engine::Vec2 position, int count,
                    const engine::SceneObject* source) {
    itemServices = &Game().Service<ItemServices>();
    userDataServices = &Game().Service<UserDataServices>();
    engine::Random& random = GetScene().random();
    const float a = random.Range(-popupDistance, popupDistance);
    const float b = random.Range(-popupDistance, popupDistance);
    const engine::Vec3 direction = engine::Vec3(a, b, 0).Normalized();
    const engine::Vec3 from(position, 0);
    startForPosition = engine::Vec3(Landing(position, (from + direction * popupDistance).xy(), source), 0);

    transform().SetPosition(from);
    // An earlier flight may have switched the collider off far from the player; without it the
    // player's trigger could not touch this drop.
    SetColliderOn(true);
    active = true;
    isPickUp = false;
    itemDuration = 0;
    carryCount = count;
    itemConfig = config;
    fixedTarget = false;
    SetSortingOrder(kGroundSortingOrder);

    if (itemServices)
        if (const ItemSprite* picture = itemServices->GetItemSprite(itemConfig.SpriteIndex))
            if (engine::SpriteRenderer* sr = spriteRenderer.Get()) sr->sprite = engine::Sprite(picture->path);
    if (engine::ClipPlayer* player = anim.Get()) player->Play();

    // An old pop-out must not pull the drop toward its former landing point.
    if (startTween.IsPlaying()) startTween.Kill();
    startTween = engine::tween::Tweens(GetScene()).Move(Owner(), startForPosition, waitTime);
}

void DropItem::PickUp(engine::SceneObject* target, bool fixed) {
    // A picker given with fixed set holds until LetGo, Disable or Init clears the flag; a picker
    // without it is replaced by the next call.
    if (fixedTarget) return;
    fixedTarget = fixed;
    isPickUp = true;
    pickUpTarget.Reset(target);
    // The conditional yields a temporary string, which the const reference keeps alive to the end
    // of the method. Without a target the name is empty, so neither picker flag is set.
    const std::string& name = target ? target->Name() : std::string();
    pickUpIsDrone = name.find("Drone") != std::string::npos;
    pickUpIsPlayer = name.find("Player") != std::string::npos;
    drone = nullptr;
    if (pickUpIsDrone && target)
        for (const auto& c : target->Components())
            if (auto* receiver = dynamic_cast<DropGoodsReceiver*>(c.get())) {
                drone = receiver;
                break;
            }
}

void DropItem::Tick(float dt) {
    if (active && itemDuration < waitTime) itemDuration += dt;
}

void DropItem::FixedTick(float h) {
    // A pick-up during the wait is not lost: isPickUp stays set and the flight begins as soon as
    // itemDuration reaches waitTime.
    if (!active || !isPickUp || itemDuration < waitTime) return;
    engine::SceneObject* target = pickUpTarget.Get();
    if (!target) return;
    const engine::Vec3 here = transform().Position();
    const engine::Vec2 d = target->transform().Position2D() - here.xy();
    if (d.Length() < kArriveDistance) {
        Arrive();
        return;
    }
    // The pop-out tween lasts waitTime too and may still be playing; both would write the
    // position.
    if (startTween.IsPlaying()) startTween.Kill();
    SetSortingOrder(kFlyingSortingOrder);
    // The distance covered depends on the step length: speed 8 with h 0.02 moves 0.16 units. The
    // arrival test above comes first, so a drop already within reach does not move again.
    const engine::Vec2 step = d.Normalized() * (recycleSpeed * h);
    transform().SetPosition(engine::Vec3(here.x + step.x, here.y + step.y, here.z));
    KeepColliderForPlayer();
}

void DropItem::KeepColliderForPlayer() {
    const engine::SceneObject* player = WorldPlayer(GetScene());
    // With no player the distance counts as 10, beyond kFarFromPlayer, so the collider goes off.
    const float away =
        player ? engine::Vec2::Distance(transform().Position2D(), player->transform().Position2D())
               : kFarFromPlayer * 2;
    // Between 4 and 5 units the collider keeps its state, so a drop hovering around one limit does
    // not switch it every step.
    if (away < kNearPlayer)
        SetColliderOn(true);
    else if (away > kFarFromPlayer)
        SetColliderOn(false);
}

void DropItem::SetColliderOn(bool on) {
    // Looked up on first use and kept for later calls.
    if (!collider.Get()) collider.Reset(Owner().GetComponent<engine::Collider>());
    if (engine::Collider* c = collider.Get()) c->SetEnabled(on);
}

void DropItem::Arrive() {
    if (pickUpIsDrone) {
        if (drone) drone->AddGoods(itemConfig.ID, carryCount);
        Disable();
    } else if (pickUpIsPlayer) {
        if (HandToBackpack()) {
            SoundCue::Play(SoundCue::kPickUp);
            Disable();
        } else
            LetGo();
    } else {
        Disable();
    }
}

bool DropItem::HandToBackpack() {
    // Anything but a stack of goods is offered in one call, taken whole or refused whole.
    if (itemConfig.Kind() != ItemKind::Goods || carryCount <= 1)
        return userDataServices->OnCollectItem(itemConfig, carryCount);
    // Goods go in unit by unit; the units that found no room stay with the drop, so a backpack
    // that fills half way neither loses them nor takes them twice.
    while (carryCount > 0 && userDataServices->OnCollectItem(itemConfig, 1)) --carryCount;
    // With 5 units and room for 3, the loop leaves carryCount at 2 and returns false; Arrive then
    // calls LetGo, and the next pick-up offers just those 2.
    return carryCount == 0;
}

void DropItem::LetGo() {
    // The backpack is full: it lies where it is until the player touches it again (its collider
    // is on: it came to the player).
    itemDuration = 0;
    isPickUp = false;
    pickUpTarget.Reset();
    // Left set, this would make PickUp ignore the player's next touch.
    fixedTarget = false;
    drone = nullptr;
    SetSortingOrder(kGroundSortingOrder);
}

void DropItem::Disable() {
    if (startTween.IsPlaying()) startTween.Kill();
    active = false;
    isPickUp = false;
    itemDuration = 0;
    fixedTarget = false;
    pickUpTarget.Reset();
    drone = nullptr;
    Owner().SetActive(false);
}

void DropItem::SetSortingOrder(int order) {
    if (engine::SortingGroup* group = sortingGroup.Get()) group->sortingOrder = order;
}

engine::Vec2 DropItem::Landing(engine::Vec2 from, engine::Vec2 wanted,
                               const engine::SceneObject* source) const {
    // The player's feet say where the ground can be walked.
    engine::SceneObject* player = WorldPlayer(GetScene());
    // Without a player there are no feet to test the ground for, so the point stays as thrown.
    if (!player) return wanted;
    return drop_landing::Landing(Walkability(*player, Walkability::kPlanningMargin, source), from, wanted);
}
