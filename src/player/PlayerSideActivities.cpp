// The player's side activities: fishing at a spot, shaking a fruit tree, reading a hint sign.
#include <string>

#include "ads/SDKManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/GameLookup.h"
#include "player/Player.h"
#include "player/PlayerWindows.h"
#include "tables/ItemServices.h"
#include "ui/base/UIManager.h"
#include "world/FishingPoint.h"
#include "world/Fruiter.h"
#include "world/TipsObject.h"

namespace {

/// Seconds between the catch and the end of fishing.
constexpr double kFishedDelay = 0.5;
/// Where the player stands to shake a tree, from the tree's position.
constexpr engine::Vec3 kShakeOffset{1, -0.05f, 0};

/// The T of a target the player touches (none without a target).
template <typename T>
T* ComponentOf(const engine::Ref<engine::SceneObject>& target) {
    const engine::SceneObject* o = target.Get();
    return o ? o->GetComponentInParent<T>() : nullptr;
}

void Face(engine::SceneObject* root, bool left) {
    if (!root) return;
    engine::Vec3 s = root->transform().LocalScale();
    s.x = left ? -1.f : 1.f;
    root->transform().SetLocalScale(s);
}

}  // namespace

// ---- fishing ---------------------------------------------------------------------------------

void Player::PlayerFishing() {
    if (isFishing) return;
    FishingPoint* spot = ComponentOf<FishingPoint>(fishingTarget);
    if (!spot) return;
    PlayerMove({0, 0});
    PlayerStop();
    PlayAnimation("fishing_normal");
    SetState(2);
    isFishing = true;
    Face(spriteRoot.Get(), spot->isLeft);
}

void Player::PlayerStopFishing(float fishingProgress) {
    FishingPoint* spot = ComponentOf<FishingPoint>(fishingTarget);
    // Only a line that is out can land a catch.
    if (!isFishing || !spot) return;
    PlayAnimation("fishing_finish");
    SetState(3);
    const ItemConfig& item = spot->OnFished(fishingProgress);
    engine::Log::Info("fishing at " + spot->Owner().Name() + ": progress " + std::to_string(fishingProgress) +
                      ", caught " +
                      (spot->dropCount > 0 ? std::to_string(item.ID) + " x" + std::to_string(spot->dropCount)
                                           : std::string("nothing")));
    if (engine::SpriteRenderer* shown = fishedRenderer.Get()) {
        engine::Sprite picture;
        if (spot->dropCount > 0)
            if (const ItemSprite* sprite = itemServices->GetItemSprite(item.SpriteIndex))
                picture = engine::Sprite(sprite->path);
        shown->sprite = picture;
        shown->Owner().SetActive(true);
    }
    engine::Ref<FishingPoint> from(spot);
    delayFishedDB.Dispose();
    delayFishedDB = GetScene().Timer(kFishedDelay).Subscribe([this, from](const int64_t&) {
        isFishing = false;
        if (FishingPoint* s = from.Get()) s->OnDropItem();
        // The catch is on its way to the backpack: the picture above the player goes.
        if (engine::SpriteRenderer* shown = fishedRenderer.Get()) shown->Owner().SetActive(false);
        SetState(0);
        PlayAnimation("idle");
        delayFishedDB.Dispose();
    });
}

// ---- fruit trees -----------------------------------------------------------------------------

void Player::PlayerCollectFruiterAction() {
    Fruiter* tree = ComponentOf<Fruiter>(fruiterTarget);
    if (!tree) return;
    const engine::Vec3 at = tree->transform().Position() + kShakeOffset;
    engine::Transform& t = transform();
    t.SetPosition({at.x, at.y, t.Position().z});
    Face(spriteRoot.Get(), true);
    SetState(-1);
    Game().Adverts().GAEvent("click_Tree_Finish_" + std::to_string(tree->ID));
}

void Player::PlayerUpdateCollectFruiter() {
    PlayAnimation("shake");
}

void Player::PlayerCollectFruiterEnd() {
    SetState(0);
    PlayAnimation("idle");
}

// ---- hint signs ------------------------------------------------------------------------------

void Player::CheckTipsObject() {
    TipsObject* sign = ComponentOf<TipsObject>(tipsTarget);
    if (!sign) return;
    sign->Clicked();
    const std::string title = sign->tipsTileLanguage;
    const std::string text = sign->tipsLanguage;
    Game().Manager<UIManager>().OpenWindowsAsync<SignWindowView>().Subscribe(
        [title, text](SignWindowView* const& w) { w->SetTipsLanguage(title, text); });
}
