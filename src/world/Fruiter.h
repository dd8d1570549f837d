#pragma once
// A fruit tree under the map's fruit-tree root (tagged "Fruiter"). It shows its fruit on its
// branch slots and grows them back one by one, `Interval` seconds apart, up to its kind's `Count`.
// The fruit shaking window takes one fruit per shake (OnUpdateShow); after the last one the
// player's harvest (OnCollect) rolls the kind's drop table toward the player and growing starts
// again. An advert refills the tree at once (OnRestore). The map record saves `fruitCount`.
//
// With S slots, a tree holding f of Count fruit shows its first floor(f / Count * S) slots; they
// fill and empty from the first one on.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "world/MapPlacedObject.h"
#include "world/records/FruiterConfig.h"

namespace engine {
class AnimStateMachine;
class SpriteRenderer;
}  // namespace engine

class MapServices;
class ItemServices;
class PoolManager;

class Fruiter : public engine::Component, public MapPlacedObject {
  public:
    /// Once, by the map's start-up: its services, its kind's row and its saved fruit. A tree
    /// whose kind has no row logs one error naming it and stays inert (no fruit, never grows).
    void Init() override;
    /// The tree is full: it can be shaken (the HUD shows the shake button, else the advert one).
    bool CanCollect() const;
    /// One shake: one fruit less, and the slots that empties fall as fruit pictures.
    void OnUpdateShow();
    /// The harvest after the last shake: empties the tree, starts growing and sends the kind's
    /// drop roll flying to the player. Nothing on a tree that has no row.
    void OnCollect();
    /// Refills the tree at once (the HUD's advert reward).
    void OnRestore();
    /// Hides every slot.
    void ClearItems();

    /// Slots shown for `fruitCount` of `count` with `slots` slots: floor(fruitCount / count * slots).
    static int VisibleSlots(int fruitCount, int count, int slots);

    // Editor values.
    int ID = 0;
    int fruiterID = 0;
    engine::Ref<engine::AnimStateMachine> anim;
    std::vector<engine::Ref<engine::SpriteRenderer>> items;

    /// Fruit on the tree now, 0 to the row's Count.
    int fruitCount = 0;
    /// Growing is allowed (set at start; a tree without a row never grows).
    bool active = false;
    /// Seconds until the next fruit grows; 0 while nothing grows.
    float collectCD = 0;
    FruiterConfig fruiterConfig;

    MapServices* mapServices = nullptr;
    ItemServices* itemServices = nullptr;
    engine::Ref<PoolManager> poolManager;

  protected:
    void Tick(float dt) override;

  private:
    void ShowSlots(int shown);
    bool HasRow() const { return fruiterConfig.Count > 0; }
};
