#pragma once
// The one character the user steers. It is moved by setting the velocity of its dynamic body,
// faces left or right by the sign of its visual root's x scale, keeps a list of everything its
// trigger touches (by the other object's layer, then by its tag), and tells the main HUD which
// buttons to show through the event bus. The HUD calls PlayerMove / PlayerStop /
// CollectResources / AttackAction through PlayerManager.
//
// Contacts come per collider pair; an object touched by several colliders at once (two colliders
// of its own, or the player's feet and trigger both) counts as one contact from its first begin to
// its last end, so the lists hold each touched object once. Contacts are only counted until Init;
// Init takes in whatever touches the player then.
//
// The interactions with the shop, buildings, plots, livestock, link points, fishing, fruit trees
// and hint signs are operations of this class that arrive with those features; their targets and
// events are kept here already.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/rx/Subscription.h"
#include "player/InteractionKind.h"

namespace engine {
class AnimStateMachine;
class Collider;
class ParticleEmitter;
class Rigidbody2D;
class SceneObject;
class SpriteRenderer;
}  // namespace engine

class ItemServices;
class ChestServices;
class UserDataServices;
class GameManager;
class PoolManager;
class UIManager;
class IslandLinkPoint;

class Player : public engine::Component {
  public:
    /// Physics layers the trigger classifies by.
    static constexpr int kBuildingLayer = 8;
    static constexpr int kResourceLayer = 10;
    static constexpr int kAutoHideLayer = 12;
    static constexpr int kAnimalLayer = 15;
    /// The fishing kind as the HUD stores it, for the autoplayer (which still compares numbers).
    static constexpr int kKindFishing = static_cast<int>(InteractionKind::Fishing);

    // ---- called from outside ------------------------------------------------------------------
    /// Once, by PlayerManager in the managers' OnAwake pass: resets the state, looks up the
    /// services and managers, goes to the saved position (when it is a place the player can stand
    /// on) and jumps the camera there.
    void Init();
    /// `direction`: a unit vector from the joystick, or (0, 0). Sets the velocity, the facing, the
    /// dust and "State" 1 (also for (0, 0)). Nothing while fishing.
    void PlayerMove(engine::Vec2 direction);
    /// Joystick released (after PlayerMove((0, 0))): "State" 0, "idle", dust off. Nothing while
    /// fishing.
    void PlayerStop();
    /// The context button with kind 1: strikes the tree or stone when the cool-down allows.
    void CollectResources();
    /// The attack button: hits the wild animal when the attack cool-down allows.
    void AttackAction();
    /// Starts the gathering cool-down without striking (animation events).
    void ActionCoolDown();
    /// The heading: the normalised velocity while moving, else (x scale of the visual root, 0).
    engine::Vec2 GetDirection() const;
    /// Re-evaluates the context button by the fixed priority (buildings, trees and stones,
    /// livestock, plots) and returns the object of the kind now shown, or nullptr.
    engine::SceneObject* TriggerExitCheckInteractive();
    /// Character bookkeeping when a contact with a character ends.
    void NPCExitCheckInteractive(engine::SceneObject& other);

    // ---- events to the HUD --------------------------------------------------------------------
    /// "UI_ControlMenu_SetInteractiveData" (type, id), then "UI_ControlMenu_EnableInteractiveButton".
    void EnableInteractive(bool active, InteractionKind kind, int id);
    void EnableCollectFruiter(bool active, int fruiterID);
    void EnableNPCInteractive(bool active);
    void SetNPCInteractiveID(int id);
    void EnableTipsInteractive(bool active);
    void EnableAttackActive(bool active);

    // ---- interactions (PlayerInteractions.cpp) -------------------------------------------------
    /// Sells the backpack toward the shop's "CollectPoint".
    void SellAllGoodsInShop(engine::SceneObject* sellTarget);
    /// Starts paying gold into the island link target.
    void StartUnlockIsland();
    /// Stops paying gold into a link point.
    void DisposeUnlockIslandUpdateDB();
    /// Disarms the pending drone-window opening.
    void UnSubBuildingInteractive();
    /// The context button with kind 2: harvests (or plants) the plot target by hand.
    void CollectProductionArea();
    /// The context button with kind 3: collects from the livestock target.
    void CollectPastureBiological();
    /// After the HUD emptied the building target: opens its drone window 1 s later unless the
    /// player has left every building by then (arming again restarts the wait).
    void SubBuildingInteractive();

    // ---- side activities (PlayerSideActivities.cpp) ---------------------------------------------
    /// The HUD's context button with kind 4, after it started its fishing bar: stops the player,
    /// plays "fishing_normal" ("State" 2) and faces the water. Nothing while already fishing.
    void PlayerFishing();
    /// The HUD's catch button with the bar's progress (0 to 1): the spot decides the catch, its
    /// picture shows above the player, and 0.5 s later fishing ends and the catch flies in.
    void PlayerStopFishing(float fishingProgress);
    /// The fruit shaking window opened: the player stands beside the tree, facing it.
    void PlayerCollectFruiterAction();
    /// One shake of the window: plays "shake".
    void PlayerUpdateCollectFruiter();
    /// The shaking is over (the last fruit is off, or the player left): "State" 0. The window
    /// harvests the tree it holds, so the player's contacts cannot send the harvest elsewhere.
    void PlayerCollectFruiterEnd();
    /// The HUD's hint button: reads the sign in contact and opens the hint window with its texts.
    void CheckTipsObject();

    // ---- contacts, by touched object ----------------------------------------------------------
    /// A contact with `other` begins / ends: the classification by layer, then by tag. The
    /// collider hooks call these once per object (see the header note); tests may call them.
    void TargetContactBegan(engine::SceneObject& other);
    void TargetContactEnded(engine::SceneObject& other);

    /// True while a collider of `o` or of one of its descendants touches the player.
    bool IsTouching(const engine::SceneObject& o) const;
    /// True when the player's feet (its solid collider) would overlap something that blocks them
    /// at `position` (tiles of the blocking layer and other solid colliders the feet meet).
    bool FeetBlockedAt(engine::Vec2 position) const;
    /// The radius of the feet circle (0.2 without a solid circle collider).
    float FeetRadius() const;
    /// The solid collider of the feet, or nullptr.
    engine::Collider* Feet() const;

    // ---- editor values ------------------------------------------------------------------------
    engine::Ref<engine::SceneObject> spriteRoot;
    engine::Ref<engine::SpriteRenderer> fishedRenderer;
    engine::Ref<engine::Rigidbody2D> rb;
    engine::Ref<engine::AnimStateMachine> animator;
    /// World units per second for a unit direction.
    float moveSpeed = 100;
    /// Seconds of gathering cool-down.
    float actionInterval = 1;
    engine::Ref<engine::ParticleEmitter> moveEffect;
    /// Seconds of attack cool-down.
    float attackInterval = 0;
    /// Strike the resource target by itself each time the cool-down allows.
    bool autoCollectResource = false;

    // ---- services and managers ----------------------------------------------------------------
    ItemServices* itemServices = nullptr;
    ChestServices* chestServices = nullptr;
    UserDataServices* userDataServices = nullptr;
    GameManager* gameManager = nullptr;
    PoolManager* poolManager = nullptr;

    // ---- targets ------------------------------------------------------------------------------
    /// The character the talk button refers to (its object; the character's NPC component
    /// arrives with the characters).
    engine::Ref<engine::SceneObject> npcTarget;
    engine::Ref<engine::SceneObject> buildingTarget, resourcesTarget, productionAreaTarget,
        pastureBiologicalTarget, attackTarget, tipsTarget;
    engine::Ref<engine::SceneObject> islandLinkTarget, fishingTarget, fruiterTarget;
    /// Every object of that kind in contact, oldest first.
    std::vector<engine::Ref<engine::SceneObject>> buildingTargets, resourcesTargets, productionAreaTargets,
        pastureBiologicalTargets, npcTargets, tipsTargets, attackTargets;

    float actionCD = 0;
    float attackCD = 0;
    bool canAction = true;
    bool isFishing = false;
    engine::rx::Subscription unlockIslandUpdateDB, delayFishedDB, delayOpenDroneMenuDB;
    float deliveryTime = 0;
    int deliveryValue = 0;
    /// The link point being paid into while the delivery runs.
    engine::Ref<IslandLinkPoint> islandLinkPoint;

  protected:
    void Tick(float dt) override;
    void ContactBegan(engine::Collider& other) override;
    void ContactEnded(engine::Collider& other) override;
    void Destroyed() override;

  private:
    void PlayAnimation(const std::string& state);
    void SetState(int value);
    int GetState() const;
    /// True when the saved position is a place to start from (see Init).
    bool CanStartAt(engine::Vec2 position) const;

    struct Touching {
        engine::SceneObject* object;  // the key (also once the object is gone)
        engine::Ref<engine::SceneObject> ref;
        int colliders;
    };
    /// Touching colliders per touched object, in the order the contacts began.
    std::vector<Touching> contactCounts_;
    /// Init has run: contacts are classified (before it they are only counted).
    bool inited_ = false;
};
