/*
 * Runs a tree or stone from its appearance to its fall. `Init` looks up the resource row, that
 * row's drop table and a first drop roll, then fills the endurance; `OnCollect` wears it down and,
 * on the felling strike, rolls again, spills the drops and switches the object off. `Init` has to
 * run on each reuse, because endurance and roll are left over from the previous life.
 */
#include "world/WorldResources.h"

#include "audio/SoundCue.h"
#include "engine/core/Scene.h"
#include "framework/GameLookup.h"
#include "save/UserDataServices.h"
#include "tables/ItemServices.h"
#include "world/PoolManager.h"

void WorldResources::Init() {
    itemServices = &Game().Service<ItemServices>();
    userDataServices = &Game().Service<UserDataServices>();
    poolManager.Reset(&Game().Manager<PoolManager>());
    if (itemServices) {
        resourceConfig = itemServices->GetResourceConfig(resourceID);
        // Each lookup feeds the next: `resourceID` gives the row, its `Drop` the table, and the
        // table the roll.
        dropConfig = itemServices->GetDropConfig(resourceConfig.Drop);
        itemConfig = itemServices->GetDropItemConfig(dropConfig, dropCount);
    }
    curEndurance = resourceConfig.Endurance;
    if (!randomSprite.empty())
        if (engine::SpriteRenderer* sr = spriteRenderer.Get())
            sr->sprite = randomSprite[static_cast<size_t>(
                GetScene().random().Range(0, static_cast<int>(randomSprite.size())))];
    Play(kAppearClip);
}

bool WorldResources::OnCollect(int power, engine::SceneObject* target, bool fixedTarget) {
    // A strike on a resource already down (a second strike in its last frame) fells nothing more.
    const bool standing = curEndurance > 0;
    // May go below zero: with endurance 3 and power 2, two strikes leave 1 and then -1, which
    // counts as felled.
    curEndurance -= power;
    const bool felled = curEndurance <= 0;
    if (felled && standing && userDataServices)
        userDataServices->CountPlayEvent(
            resourceConfig.Kind() == ResourceKind::Stone ? PlayEvent::StoneBroken : PlayEvent::TreeFelled);
    if (felled) {
        // What falls is decided now, not by the roll made when the resource appeared.
        if (itemServices) itemConfig = itemServices->GetDropItemConfig(dropConfig, dropCount);
        if (dropCount > 0)
            if (PoolManager* pools = poolManager.Get())
                pools->OutDropItems(dropCount, itemConfig, transform().Position2D(), target, fixedTarget,
                                    &Owner());
        if (userDataServices) userDataServices->SetGuideStepComplete(GuideStep::FellTreeOrStone);
        SoundCue::Play(SoundCue::kFall);
        // Last on purpose: a pooled object returns to its pool when it becomes inactive, so the
        // drops must already have used its position and owner.
        Owner().SetActive(false);
    } else {
        SoundCue::Play(SoundCue::kStrike);
        Play(kCollectClip);
    }
    return felled;
}

void WorldResources::Play(const char* clip) {
    if (engine::ClipPlayer* player = anim.Get()) player->Play(clip);
}
