/*
 * Turns the player's physics contacts into targets, HUD buttons and strikes. ContactBegan and
 * ContactEnded count colliders per touched object, and the first and last of them run that
 * object's rule from two tables, one keyed by layer and one by tag. The rules keep lists of
 * touched objects with a current target beside them and tell the HUD through GlobalEvent;
 * gathering and attacking then act on those targets, held back by the cooldowns that Tick runs
 * down. Init must come first: until it has fetched the services and set inited_, contacts are
 * counted without running a rule.
 */
#include "player/Player.h"

#include <algorithm>

#include "ads/SDKManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/AnimStateMachine.h"
#include "engine/render/ParticleEmitter.h"
#include "framework/GameLookup.h"
#include "framework/GlobalEvent.h"
#include "player/GameManager.h"
#include "player/NpcContact.h"
#include "production/Building.h"
#include "production/PastureAnimal.h"
#include "production/ProductionArea.h"
#include "save/UserDataServices.h"
#include "tables/ItemServices.h"
#include "ui/base/UIManager.h"
#include "world/BaseAnimal.h"
#include "world/ChestItem.h"
#include "world/DropItem.h"
#include "world/Fruiter.h"
#include "world/MapComponents.h"
#include "world/MapManager.h"
#include "world/PoolManager.h"
#include "world/Walkability.h"
#include "world/WorldResources.h"
#include "world/WorldTags.h"
#include "world/services/ChestServices.h"

namespace {

using engine::Ref;
using engine::SceneObject;
using ObjectList = std::vector<Ref<SceneObject>>;

// The animator's integer parameter behind SetState and GetState. In this code 0 means at rest and
// 1 means walking.
constexpr const char* kState = "State";

// Does not look for duplicates. ContactBegan runs a rule once per touched object until its contact
// ends, which keeps an object from being listed twice.
void Append(ObjectList& list, SceneObject& o) {
    list.emplace_back(&o);
}

/// Removes `o` once; an object that is not listed leaves the list unchanged. Destroyed entries
/// (they read as none) go too.
void Remove(ObjectList& list, const SceneObject& o) {
    // Compares the live pointers, so an entry whose object is gone cannot match here and is left
    // to the sweep below.
    auto it =
        std::find_if(list.begin(), list.end(), [&](const Ref<SceneObject>& r) { return r.Get() == &o; });
    if (it != list.end()) list.erase(it);
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<SceneObject>& r) { return !r; }),
               list.end());
}

/// The last object of the list that still exists, or none.
SceneObject* Last(const ObjectList& list) {
    // Walks from the back because entries are appended on contact: the newest surviving contact
    // becomes the target.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (SceneObject* o = it->Get()) return o;
    return nullptr;
}

// The counterpart of Last: the contact that has lasted longest and still exists. The NPC hand-over
// uses it.
SceneObject* First(const ObjectList& list) {
    for (const auto& r : list)
        if (SceneObject* o = r.Get()) return o;
    return nullptr;
}

// Not the same as a list that is not empty, since entries of destroyed objects stay until the next
// Remove.
bool HasAny(const ObjectList& list) {
    return Last(list) != nullptr;
}

}  // namespace

// What the player asks of the world's objects, found on the touched object or up its parents.
namespace {
namespace WorldSeams {

std::vector<engine::Bounds> IslandAreas(MapManager& map) {
    std::vector<engine::Bounds> out;
    for (const MapResourceUpdateBounds& area : map.mapResourceUpdateBounds) out.push_back(area.bounds);
    return out;
}

/// One strike; true when it felled the resource. `droppedItem` gets the ID of the item it dropped.
bool StrikeResource(SceneObject& resource, int power, SceneObject* target, bool fixedTarget,
                    int* droppedItem = nullptr) {
    WorldResources* r = resource.GetComponentInParent<WorldResources>();
    if (!r) return false;
    const bool used = r->OnCollect(power, target, fixedTarget);
    // Written after every strike on a resource, felled or not, so the ID says something about a
    // drop only together with a true result. Without a WorldResources the caller's value stays as
    // it was.
    if (droppedItem) *droppedItem = r->GetItemConfig().ID;
    return used;
}

/// One hit; true when the animal was caught (its actionEnable reads false after the hit).
bool HitAnimal(SceneObject& animal, int damage, SceneObject* injurer, int* animalID) {
    BaseAnimal* a = animal.GetComponentInParent<BaseAnimal>();
    if (!a) return false;
    a->OnHit(static_cast<float>(damage), injurer);
    if (animalID) *animalID = a->animalID;
    return !a->actionEnable;
}

void ShowAutoHide(SceneObject& area, bool active) {
    if (AutoHideObject* a = area.GetComponentInParent<AutoHideObject>()) a->SetActive(active);
}

void PickChest(SceneObject& chest) {
    if (ChestItem* c = chest.GetComponentInParent<ChestItem>()) c->PickChest();
}

void LeaveChest(SceneObject& chest) {
    if (ChestItem* c = chest.GetComponentInParent<ChestItem>()) c->LeaveChest();
}

void PickUpDrop(SceneObject& drop, SceneObject& picker, bool fixedTarget) {
    if (DropItem* d = drop.GetComponentInParent<DropItem>()) d->PickUp(&picker, fixedTarget);
}

// 0 stands for "no Fruiter found", as it does for a missing building or character in BuildingID
// and NpcID.
int FruiterID(SceneObject& fruiter) {
    const Fruiter* f = fruiter.GetComponentInParent<Fruiter>();
    return f ? f->ID : 0;
}

int BuildingID(SceneObject& building) {
    const Building* b = building.GetComponentInParent<Building>();
    return b ? b->buildingID : 0;
}

int NpcID(SceneObject& npc) {
    const NpcContact* n = npc.GetComponentInParent<NpcContact>();
    return n ? n->NpcContactID() : 0;
}
void NpcEnter(SceneObject& npc) {
    if (NpcContact* n = npc.GetComponentInParent<NpcContact>()) n->OnTriggerEnter();
}
void NpcExit(SceneObject& npc) {
    if (NpcContact* n = npc.GetComponentInParent<NpcContact>()) n->OnTriggerExit();
}

}  // namespace WorldSeams
}  // namespace

// ---- start -----------------------------------------------------------------------------------

void Player::Init() {
    // Clears what an earlier run left behind. contactCounts_ is not cleared, because its entries
    // are replayed through the rules at the end.
    actionCD = 0;
    canAction = true;
    isFishing = false;
    resourcesTarget.Reset();
    productionAreaTarget.Reset();
    pastureBiologicalTarget.Reset();
    buildingTarget.Reset();
    npcTarget.Reset();
    tipsTarget.Reset();
    attackTarget.Reset();
    for (ObjectList* list : {&buildingTargets, &resourcesTargets, &productionAreaTargets,
                             &pastureBiologicalTargets, &npcTargets, &tipsTargets, &attackTargets})
        list->clear();

    // Fetched before the replay below, since the rules and the actions they make possible use
    // these pointers.
    itemServices = &Game().Service<ItemServices>();
    chestServices = &Game().Service<ChestServices>();
    userDataServices = &Game().Service<UserDataServices>();
    gameManager = &Game().Manager<GameManager>();
    poolManager = &Game().Manager<PoolManager>();

    // (0, 0) means that no position was ever saved: the player keeps its scene position.
    if (userDataServices) {
        const engine::Vec2 saved = userDataServices->GetSaveThePlayerPosition();
        if (!(saved == engine::Vec2{0, 0})) {
            if (CanStartAt(saved)) {
                engine::Transform& t = transform();
                // Only x and y come from the save; z keeps its scene value.
                t.SetPosition({saved.x, saved.y, t.Position().z});
            } else {
                engine::Log::Info("saved player position (" + std::to_string(saved.x) + ", " +
                                  std::to_string(saved.y) +
                                  ") is not on open ground; starting at the scene position");
            }
        }
    }
    // Comes after the move, so that the camera starts where the player really stands, whether at
    // the saved or the scene position.
    if (gameManager) gameManager->SetCameraPosition(transform().Position2D());

    // Contacts that began while the game was loading were only counted; the lists start now, so
    // what touches the player at this moment is taken in (a move to the saved position ends
    // those contacts at the next physics step).
    inited_ = true;
    // A copy, because a rule may cause contacts to begin or end and so change contactCounts_
    // during the loop. The references also let the loop pass over an object that an earlier rule
    // destroyed.
    std::vector<Ref<SceneObject>> touching;
    for (const Touching& t : contactCounts_) touching.push_back(t.ref);
    for (const Ref<SceneObject>& o : touching)
        if (SceneObject* object = o.Get()) TargetContactBegan(*object);
}

// Two tests: the point must lie in at least one island area, and the feet must fit there. Init
// asks this before it moves the player.
bool Player::CanStartAt(engine::Vec2 position) const {
    // A record from another map version, or one edited by hand, could put the player in the sea
    // or inside a wall, where it could never move again.
    const auto areas = WorldSeams::IslandAreas(Game().Manager<MapManager>());
    // A map without areas gives nothing to test against, so the feet test alone decides.
    if (!areas.empty()) {
        const bool inside = std::any_of(areas.begin(), areas.end(), [&](const engine::Bounds& b) {
            // Extents are half sizes and the edge counts as inside: a centre x of 10 with an
            // extent of 4 accepts x from 6 to 14. Both axes must pass for the same area.
            return std::fabs(position.x - b.center.x) <= b.extents.x &&
                   std::fabs(position.y - b.center.y) <= b.extents.y;
        });
        if (!inside) return false;
    }
    return !FeetBlockedAt(position);
}

// ---- feet ------------------------------------------------------------------------------------

engine::Collider* Player::Feet() const {
    // Triggers are passed over because they report touches and do not block. The first solid
    // collider on the player or its children is taken; with none the result is nullptr.
    for (engine::Collider* c : Owner().GetComponentsInChildren<engine::Collider>(true))
        if (!c->isTrigger) return c;
    return nullptr;
}

float Player::FeetRadius() const {
    // The second argument is a margin on the feet's radius. 0 measures them at their own size,
    // whereas PathFinder passes kPlanningMargin, or minus half the radius to squeeze out of a
    // touch.
    return Walkability(Owner(), 0).FeetRadius();
}

bool Player::FeetBlockedAt(engine::Vec2 position) const {
    // Builds a new Walkability on each call, so a caller that tests many points does better to
    // keep one, as PathFinder does.
    return !Walkability(Owner(), 0).Free(position);
}

// ---- per frame -------------------------------------------------------------------------------

void Player::Tick(float dt) {
    // Runs the gathering lock down and opens it when the time crosses zero. With actionCD at 0.5
    // and dt at 0.2 it goes 0.3, 0.1, then below zero, so the third Tick sets canAction. The lock
    // opens inside this branch, so actionInterval must be above 0: a cooldown started at 0 would
    // never enter it.
    if (actionCD > 0) {
        actionCD -= dt;
        if (actionCD <= 0) {
            actionCD = 0;
            canAction = true;
        }
    }
    // Attacks have a timer of their own and no flag; AttackAction tests the time itself. A strike
    // at a resource therefore does not delay an attack, nor the reverse.
    if (attackCD > 0) attackCD = std::max(0.f, attackCD - dt);

    // Runs after the countdown, so an automatic strike can follow in the very Tick that opened the
    // lock. It closes the lock again just as CollectResources does, so the two share one rhythm.
    if (autoCollectResource && canAction) {
        if (SceneObject* target = resourcesTarget.Get()) {
            WorldSeams::StrikeResource(*target, 1, nullptr, false);  // no analytics, no chest roll
            canAction = false;
            actionCD = actionInterval;
            PlayAnimation("take");
        }
    }

    // The strike and attack clips play once; then the walk or the rest goes on.
    if (engine::AnimStateMachine* a = animator.Get()) {
        const std::string& state = a->CurrentState();
        if ((state == "take" || state == "attack") && a->StateFinished()) {
            // The clips leave the State value alone, so it still tells whether the player walks or
            // rests. Any value other than 0 and 1 keeps the finished clip in place.
            const int s = GetState();
            if (s == 1)
                a->Play("move");
            else if (s == 0)
                a->Play("idle");
        }
    }
}

// ---- movement --------------------------------------------------------------------------------

void Player::PlayerMove(engine::Vec2 direction) {
    // While fishing the call changes nothing, neither velocity nor facing nor animation.
    if (isFishing) return;
    // The direction is not normalized, so its length scales the speed: a length of 0.5 walks at
    // half of moveSpeed.
    if (engine::Rigidbody2D* body = rb.Get()) body->SetVelocity(direction * moveSpeed);

    // Facing is separate from movement: with a resource in reach the player looks at it. Walking
    // right past a tree on the left gives a negative heading.x, and the sprite faces left while
    // the body moves right.
    engine::Vec2 heading = direction;
    if (SceneObject* resource = resourcesTarget.Get())
        heading = (resource->transform().Position2D() - transform().Position2D()).Normalized();

    // A purely vertical heading has no side, so the last facing stays.
    if (heading.x != 0) {
        if (SceneObject* root = spriteRoot.Get()) {
            engine::Vec3 s = root->transform().LocalScale();
            // Taking the absolute value first keeps the sprite's size and makes repeated calls
            // harmless: a scale of -1.5 becomes 1.5 when heading right and stays -1.5 when heading
            // left.
            s.x = (heading.x < 0 ? -1.f : 1.f) * std::fabs(s.x);
            root->transform().SetLocalScale(s);
        }
    }
    // Play is called just when the dust is not running, so that calls on every frame do not start
    // it over.
    if (engine::ParticleEmitter* dust = moveEffect.Get())
        if (!dust->IsPlaying() && !(heading == engine::Vec2{0, 0})) dust->Play();

    // Must be read before SetState below. The walk clip starts on the change from rest to walking;
    // playing it on every call would restart it and cut off a "take" or "attack" begun while
    // walking.
    if (GetState() == 0) PlayAnimation("move");
    SetState(1);
}

void Player::PlayerStop() {
    if (isFishing) return;
    // Only a player who was walking goes to "idle", so repeated stops at rest do not interrupt a
    // strike clip. As in PlayerMove, the old state has to be read before it is overwritten.
    if (GetState() == 1) PlayAnimation("idle");
    SetState(0);
    if (engine::ParticleEmitter* dust = moveEffect.Get()) dust->Stop();
}

// The unit direction of movement, or the way the sprite faces when the body stands still.
engine::Vec2 Player::GetDirection() const {
    if (const engine::Rigidbody2D* body = rb.Get()) {
        const engine::Vec2 v = body->Velocity();
        if (!(v == engine::Vec2{0, 0})) return v.Normalized();
    }
    // This is the raw scale, not a unit vector: a sprite scaled to -1.5 yields (-1.5, 0). The sign
    // is what carries the facing. Without a sprite root the answer is to the right.
    const float sx = spriteRoot ? spriteRoot->transform().LocalScale().x : 1.f;
    return {sx, 0};
}

// ---- gathering and attack --------------------------------------------------------------------

void Player::ActionCoolDown() {
    // Starts the same lock as a strike, without striking. Tick opens it again.
    canAction = false;
    actionCD = actionInterval;
}

// One strike at the current resource. Without a target it returns before the lock is touched, so a
// press in the open costs no waiting time.
void Player::CollectResources() {
    if (!canAction) return;
    SceneObject* target = resourcesTarget.Get();
    if (!target) return;
    // The drops of a felled resource lie where they fall until the player touches them.
    const engine::Vec2 at = target->transform().Position2D();
    int droppedItem = -1;
    if (WorldSeams::StrikeResource(*target, 1, nullptr, false, &droppedItem)) {
        // Gathering events are left out while the guide runs; the chest roll below happens either
        // way.
        if (!userDataServices->IsGuide()) {
            if (droppedItem == static_cast<int>(UserResourcesType::Wood))
                Game().Adverts().GAEvent("Tree_Get");
            else if (droppedItem == static_cast<int>(UserResourcesType::Stone))
                Game().Adverts().GAEvent("Stone_Get");
        }
        // Uses the position read before the strike, because a felled resource may no longer be
        // there to ask.
        chestServices->TriggerRandomChest(at);
    }
    // Every strike costs the cooldown, whether or not it felled the resource.
    canAction = false;
    actionCD = actionInterval;
    PlayAnimation("take");
}

// One hit of damage 1 on the current animal, with the player passed as the one who caused it. The
// cooldown starts once a target is found, so an attack at nothing costs no time.
void Player::AttackAction() {
    if (attackCD > 0) return;
    SceneObject* target = attackTarget.Get();
    if (!target) return;
    attackCD = attackInterval;
    int animalID = 0;
    const bool caught = WorldSeams::HitAnimal(*target, 1, &Owner(), &animalID);
    if (caught) {
        // The caught animal itself stays listed until its contact ends.
        attackTarget.Reset(Last(attackTargets));
        Game().Adverts().GAEvent("Click_Rabbit_" + std::to_string(animalID));
    }
    PlayAnimation("attack");
}

// ---- the context button ----------------------------------------------------------------------

SceneObject* Player::TriggerExitCheckInteractive() {
    // Picks what the button offers after a contact ended, in a fixed order: building, resource,
    // pasture animal, production area. The rules for a new contact instead show the newest one. So
    // a player at a building who then touches a resource sees the resource, and leaving some
    // production area afterwards brings the building back. Callers must remove the ended object
    // from its list first, or it could be offered again.
    if (SceneObject* building = Last(buildingTargets)) {
        EnableInteractive(true, InteractionKind::Building, WorldSeams::BuildingID(*building));
        return building;
    }
    if (SceneObject* resource = Last(resourcesTargets)) {
        EnableInteractive(true, InteractionKind::Resource, 0);
        return resource;
    }
    if (SceneObject* animal = Last(pastureBiologicalTargets)) {
        EnableInteractive(true, InteractionKind::Pasture, 0);
        return animal;
    }
    if (SceneObject* area = Last(productionAreaTargets)) {
        EnableInteractive(true, InteractionKind::ProductionArea, 0);
        return area;
    }
    // Nothing of the four kinds is left, so the button is cleared and hidden.
    EnableInteractive(false, InteractionKind::None, 0);
    return nullptr;
}

// ---- contacts --------------------------------------------------------------------------------

void Player::ContactBegan(engine::Collider& other) {
    SceneObject& o = other.Owner();
    // The player's own colliders are not targets.
    if (&o == &Owner()) return;
    auto it = std::find_if(contactCounts_.begin(), contactCounts_.end(),
                           [&](const Touching& t) { return t.object == &o; });
    if (it != contactCounts_.end()) {
        // Another collider of an object already touched. An animal with two colliders counts 1, 2,
        // then 1, 0 on leaving, so its rule begins once and ends once.
        ++it->colliders;
        return;
    }
    // The plain pointer identifies the object in later calls; the reference tells whether it still
    // exists. The entry is stored before the rule runs, so a rule already finds the object among
    // the contacts.
    contactCounts_.push_back({&o, Ref<SceneObject>(&o), 1});
    if (inited_) TargetContactBegan(o);
}

void Player::ContactEnded(engine::Collider& other) {
    SceneObject& o = other.Owner();
    auto it = std::find_if(contactCounts_.begin(), contactCounts_.end(),
                           [&](const Touching& t) { return t.object == &o; });
    // An end without a counted beginning, such as that of the player's own colliders, is ignored.
    if (it == contactCounts_.end()) return;
    if (--it->colliders > 0) return;
    // Erased before the rule runs: the rule then sees the contact as over, and the iterator is not
    // used after a rule could have changed the vector.
    contactCounts_.erase(it);
    if (inited_) TargetContactEnded(o);
}

bool Player::IsTouching(const SceneObject& o) const {
    for (const Touching& t : contactCounts_) {
        const SceneObject* hit = t.ref.Get();
        // A touched child counts for the object it belongs to, so `o` may be a parent whose
        // colliders sit on its children. Entries of destroyed objects are skipped.
        if (hit && hit->IsWithin(o)) return true;
    }
    return false;
}

void Player::Destroyed() {
    // Given up with the player, so that none of the three outlasts it.
    unlockIslandUpdateDB.Dispose();
    delayFishedDB.Dispose();
    delayOpenDroneMenuDB.Dispose();
}

namespace {

/// What touching one kind of object does, and what the end of the contact does (nullptr:
/// nothing). A contact runs the rule of the object's physics layer, then the rule of its tag.
struct TargetKind {
    // Called without a null check, so every table entry needs a beginning; just the end may be
    // nullptr. These are plain function pointers, so the lambdas cannot capture and get the player
    // as an argument.
    void (*began)(Player&, SceneObject&);
    void (*ended)(Player&, SceneObject&);
};

struct LayerKind {
    int layer;
    TargetKind rule;
};

struct TagKind {
    const char* tag;
    TargetKind rule;
};

// Rules chosen by physics layer. Most keep a pair: the list holds all touched objects of the kind,
// the single target is the newest of them.
const LayerKind kLayerKinds[] = {
    {Player::kBuildingLayer,
     {[](Player& p, SceneObject& o) {
          p.buildingTarget.Reset(&o);
          Append(p.buildingTargets, o);
          p.EnableInteractive(true, InteractionKind::Building, WorldSeams::BuildingID(o));
      },
      [](Player& p, SceneObject& o) {
          // Removal comes first, otherwise Last could return the very building being left.
          Remove(p.buildingTargets, o);
          p.buildingTarget.Reset(Last(p.buildingTargets));
          p.TriggerExitCheckInteractive();
          // Leaving one of two touching buildings keeps the interaction; it is dropped when no
          // building is left.
          if (!HasAny(p.buildingTargets)) p.UnSubBuildingInteractive();
      }}},
    {Player::kResourceLayer,
     {[](Player& p, SceneObject& o) {
          p.resourcesTarget.Reset(&o);
          Append(p.resourcesTargets, o);
          p.EnableInteractive(true, InteractionKind::Resource, 0);
      },
      [](Player& p, SceneObject& o) {
          // After the removal the target falls back to the newest resource still touched. With
          // trees A and B touched in that order, leaving B makes A the target, and leaving A keeps
          // B.
          Remove(p.resourcesTargets, o);
          p.resourcesTarget.Reset(Last(p.resourcesTargets));
          p.TriggerExitCheckInteractive();
      }}},
    {Player::kAutoHideLayer,
     {[](Player&, SceneObject& o) { WorldSeams::ShowAutoHide(o, true); },
      [](Player&, SceneObject& o) { WorldSeams::ShowAutoHide(o, false); }}},
    {Player::kAnimalLayer,
     {[](Player& p, SceneObject& o) {
          p.attackTarget.Reset(&o);
          Append(p.attackTargets, o);
          p.EnableAttackActive(true);
      },
      [](Player& p, SceneObject& o) {
          p.attackTarget.Reset();
          Remove(p.attackTargets, o);
          p.attackTarget.Reset(Last(p.attackTargets));
          // The attack button has its own switch and does not take part in
          // TriggerExitCheckInteractive; it stays on while another animal is in reach.
          p.EnableAttackActive(p.attackTarget.Get() != nullptr);
      }}},
};

// Rules chosen by tag. They run in addition to a layer rule, so one object can set off both.
const TagKind kTagKinds[] = {
    {WorldTag::kShop,
     {[](Player& p, SceneObject& o) {
          // Selling needs no button: the touch itself sells, and the guide step is marked
          // afterwards. Nothing has to be undone on leaving, hence the nullptr below.
          p.SellAllGoodsInShop(o.Find("CollectPoint"));
          if (p.userDataServices) p.userDataServices->SetGuideStepComplete(GuideStep::SellAtShop);
      },
      nullptr}},
    {WorldTag::kChest,
     {[](Player&, SceneObject& o) { WorldSeams::PickChest(o); },
      [](Player&, SceneObject& o) { WorldSeams::LeaveChest(o); }}},
    {PastureAnimal::kTag,
     {[](Player& p, SceneObject& o) {
          p.pastureBiologicalTarget.Reset(&o);
          Append(p.pastureBiologicalTargets, o);
          p.EnableInteractive(true, InteractionKind::Pasture, 0);
      },
      [](Player& p, SceneObject& o) {
          Remove(p.pastureBiologicalTargets, o);
          p.pastureBiologicalTarget.Reset(Last(p.pastureBiologicalTargets));
          p.TriggerExitCheckInteractive();
      }}},
    {WorldTag::kNpc,
     {[](Player& p, SceneObject& o) {
          // Unlike the other kinds, the first character touched stays the target; a later one is
          // merely listed until its turn comes in NPCExitCheckInteractive. This way one talk is
          // not taken over by somebody walking up.
          if (!p.npcTarget) {
              p.npcTarget.Reset(&o);
              WorldSeams::NpcEnter(o);
              p.SetNPCInteractiveID(WorldSeams::NpcID(o));
          }
          Append(p.npcTargets, o);
          p.EnableNPCInteractive(true);
      },
      [](Player& p, SceneObject& o) { p.NPCExitCheckInteractive(o); }}},
    {WorldTag::kFishingPoint,
     {[](Player& p, SceneObject& o) {
          p.fishingTarget.Reset(&o);
          p.EnableInteractive(true, InteractionKind::Fishing, 0);
      },
      [](Player& p, SceneObject&) {
          // Fishing points have no list, so the target is simply cleared and the button goes to
          // whatever else is in reach.
          p.fishingTarget.Reset();
          p.TriggerExitCheckInteractive();
      }}},
    {WorldTag::kDrop,
     {[](Player& p, SceneObject& o) { WorldSeams::PickUpDrop(o, p.Owner(), false); }, nullptr}},
    {WorldTag::kFruiter,
     {[](Player& p, SceneObject& o) {
          p.fruiterTarget.Reset(&o);
          p.EnableCollectFruiter(true, WorldSeams::FruiterID(o));
      },
      [](Player& p, SceneObject&) {
          p.fruiterTarget.Reset();
          // The fruiter has a button of its own, switched off here with -1 in place of an ID. The
          // shared button is then worked out again as well.
          p.EnableCollectFruiter(false, -1);
          p.TriggerExitCheckInteractive();
      }}},
    {ProductionArea::kTag,
     {[](Player& p, SceneObject& o) {
          p.productionAreaTarget.Reset(&o);
          Append(p.productionAreaTargets, o);
          p.EnableInteractive(true, InteractionKind::ProductionArea, 0);
      },
      [](Player& p, SceneObject& o) {
          Remove(p.productionAreaTargets, o);
          p.productionAreaTarget.Reset(Last(p.productionAreaTargets));
          p.TriggerExitCheckInteractive();
      }}},
    {"Tips",
     {[](Player& p, SceneObject& o) {
          p.tipsTarget.Reset(&o);
          Append(p.tipsTargets, o);
          p.EnableTipsInteractive(true);
      },
      [](Player& p, SceneObject& o) {
          p.tipsTarget.Reset();
          Remove(p.tipsTargets, o);
          p.tipsTarget.Reset(Last(p.tipsTargets));
          p.EnableTipsInteractive(p.tipsTarget.Get() != nullptr);
      }}},
    {"IslandLinkPoint",
     {[](Player& p, SceneObject& o) {
          p.islandLinkTarget.Reset(&o);
          // Work on the link starts with the touch and is stopped by the end rule below, so it
          // runs while the player stands there.
          p.StartUnlockIsland();
      },
      [](Player& p, SceneObject&) {
          p.islandLinkTarget.Reset();
          p.DisposeUnlockIslandUpdateDB();
      }}},
};

// nullptr means that the layer has no rule, which is the normal case for objects known by their
// tag. The first match wins, so a second entry for the same layer would have no effect.
const TargetKind* KindOfLayer(int layer) {
    for (const LayerKind& k : kLayerKinds)
        if (k.layer == layer) return &k.rule;
    return nullptr;
}

const TargetKind* KindOfTag(const std::string& tag) {
    // Compares the text, not the pointers, because the left side is a std::string.
    for (const TagKind& k : kTagKinds)
        if (tag == k.tag) return &k.rule;
    return nullptr;
}

}  // namespace

void Player::TargetContactBegan(SceneObject& other) {
    // The layer rule goes first, so where both rules set the shared button, the tag's choice
    // stands: a resource-layer object tagged as a production area ends up offered as a production
    // area. The tag is read after the layer rule, so that rule must leave the object alive.
    if (const TargetKind* kind = KindOfLayer(other.Layer())) kind->began(*this, other);
    if (const TargetKind* kind = KindOfTag(other.Tag())) kind->began(*this, other);
}

void Player::TargetContactEnded(SceneObject& other) {
    // Same order as at the beginning, but an end may be nullptr and is checked.
    if (const TargetKind* kind = KindOfLayer(other.Layer()); kind && kind->ended) kind->ended(*this, other);
    if (const TargetKind* kind = KindOfTag(other.Tag()); kind && kind->ended) kind->ended(*this, other);
}

void Player::NPCExitCheckInteractive(SceneObject& other) {
    // The character hears of the leaving just when it was the current one; one that was waiting in
    // the list had not been entered.
    if (npcTarget.Get() == &other) {
        WorldSeams::NpcExit(other);
        npcTarget.Reset();
    }
    // Must precede First, which could otherwise choose the character being left. With A and B
    // touched in that order, leaving A makes B the oldest, and B is entered and its ID sent to the
    // HUD.
    Remove(npcTargets, other);
    SceneObject* oldest = First(npcTargets);
    if (!oldest) {
        EnableNPCInteractive(false);
        return;
    }
    npcTarget.Reset(oldest);
    WorldSeams::NpcEnter(*oldest);
    SetNPCInteractiveID(WorldSeams::NpcID(*oldest));
}

// ---- events to the HUD -----------------------------------------------------------------------

void Player::EnableInteractive(bool active, InteractionKind kind, int id) {
    // Kind and ID go out before the button is switched, so that it does not appear with the data
    // of the previous target.
    GlobalEvent::Ins().ExecutionEvent<eGlobalEvent::UI_ControlMenu_SetInteractiveData>(static_cast<int>(kind),
                                                                                       id);
    GlobalEvent::Ins().ExecutionEvent<eGlobalEvent::UI_ControlMenu_EnableInteractiveButton>(active);
}

void Player::EnableCollectFruiter(bool active, int fruiterID) {
    GlobalEvent::Ins().ExecutionEvent<eGlobalEvent::UI_ControlMenu_EnableFruiterButton>(active, fruiterID);
}

void Player::EnableNPCInteractive(bool active) {
    GlobalEvent::Ins().ExecutionEvent<eGlobalEvent::UI_ControlMenu_EnableNPCInteractive>(active);
}

void Player::SetNPCInteractiveID(int id) {
    GlobalEvent::Ins().ExecutionEvent<eGlobalEvent::UI_ControlMenu_SetNPCInteractiveID>(id);
}

void Player::EnableTipsInteractive(bool active) {
    GlobalEvent::Ins().ExecutionEvent<eGlobalEvent::UI_ControlMenu_EnableTipsInteractive>(active);
}

void Player::EnableAttackActive(bool active) {
    GlobalEvent::Ins().ExecutionEvent<eGlobalEvent::UI_ControlMenu_EnableAttackActive>(active);
}

// The interactions with the shop, plots, livestock, buildings and link points are in
// PlayerInteractions.cpp.

// ---- helpers ---------------------------------------------------------------------------------

void Player::PlayAnimation(const std::string& state) {
    // Without an animator this does nothing, and the game logic goes on without clips.
    if (engine::AnimStateMachine* a = animator.Get()) a->Play(state);
}

void Player::SetState(int value) {
    if (engine::AnimStateMachine* a = animator.Get()) a->SetInteger(kState, value);
}

int Player::GetState() const {
    const engine::AnimStateMachine* a = animator.Get();
    // A player without an animator reads as resting, because there is nowhere else the state is
    // kept.
    return a ? a->GetInteger(kState) : 0;
}
