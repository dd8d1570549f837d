#pragma once
// A dropped item: it pops out of its source, waits, and then flies at `recycleSpeed` to whoever
// picked it up. A drone picker receives the goods, the player's backpack takes them (or, when
// full, the drop lets go and stays), any other picker (the shop) simply ends it. Tagged
// "WorldItem" so that the player's trigger picks it up.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/render/ClipPlayer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "tables/ItemConfig.h"

class ItemServices;
class UserDataServices;
class DropGoodsReceiver;

class DropItem : public engine::Component {
  public:
    /// Within this distance of its picker a flying drop arrives.
    static constexpr float kArriveDistance = 0.5f;
    /// Drawing order on the ground and in flight.
    static constexpr int kGroundSortingOrder = 0;
    static constexpr int kFlyingSortingOrder = 50;
    /// A flying drop keeps its collider within this distance of the player, and lets it go past
    /// kFarFromPlayer: only the player's triggers (reaching about a unit from its position) do
    /// anything with a drop, and the rest leaves room for both to move in a step.
    static constexpr float kNearPlayer = 4;
    static constexpr float kFarFromPlayer = 5;

    /// Starts a drop of `carryCount` units of `config` at `position`: it pops out to a random
    /// point `popupDistance` away over `waitTime` seconds, on ground the player can walk to (the
    /// point is turned or brought nearer when it would lie in the water, beyond a fence or on a
    /// solid base; `source`, the object it comes from, never counts as in the way).
    void Init(const ItemConfig& config, engine::Vec2 position, int carryCount,
              const engine::SceneObject* source = nullptr);
    /// Gives the drop a picker; ignored while it has a fixed one.
    void PickUp(engine::SceneObject* target, bool fixedTarget);
    /// Ends the drop: it carries nothing any more and goes back to its pool.
    void Disable();

    // Editor values.
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    float waitTime = 1;
    float recycleSpeed = 8;
    float popupDistance = 0.5f;
    engine::Ref<engine::ClipPlayer> anim;
    /// Lifts the drop above standing objects while it flies; none: drawn as placed.
    engine::Ref<engine::SortingGroup> sortingGroup;

    bool active = false;
    bool isPickUp = false;
    bool pickUpIsDrone = false;
    bool pickUpIsPlayer = false;
    bool fixedTarget = false;
    ItemConfig itemConfig;
    float itemDuration = 0;
    engine::Vec3 startForPosition;
    engine::Ref<engine::SceneObject> pickUpTarget;
    int carryCount = 0;
    /// The picker's goods receiver when the picker is a drone.
    DropGoodsReceiver* drone = nullptr;
    engine::tween::Tween startTween;

    ItemServices* itemServices = nullptr;
    UserDataServices* userDataServices = nullptr;

  protected:
    void Tick(float dt) override;
    void FixedTick(float h) override;

  private:
    void Arrive();
    /// Gives the carried units to the backpack; false when some found no room.
    bool HandToBackpack();
    void LetGo();
    void SetSortingOrder(int order);
    /// In flight the drop's collider is in the physics only near the player (a world's worth of
    /// drops moving through the broad phase every step cost more than the rest of the frame).
    void KeepColliderForPlayer();
    void SetColliderOn(bool on);
    /// Where a drop thrown from `from` toward `wanted` lands for the player's feet.
    engine::Vec2 Landing(engine::Vec2 from, engine::Vec2 wanted, const engine::SceneObject* source) const;

    engine::Ref<engine::Collider> collider;  // the one the player's trigger touches
};
