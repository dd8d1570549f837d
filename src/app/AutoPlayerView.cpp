/*
 * Gathers the scene objects that the autoplayer weighs, at two rhythms. IndexLevel() walks the
 * tree once and keeps checked references, which Live() filters anew at each request. Look() walks
 * the active objects on every call and keeps plain pointers, so its lists describe only the moment
 * of that call. Look() takes the player's position through the index, so IndexLevel() has to come
 * first. Named() keeps a cache of its own and does not need the index.
 */
#include "app/AutoPlayerView.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "player/Player.h"
#include "production/Building.h"
#include "tasks/NPC.h"
#include "world/ChestItem.h"
#include "world/FishingPoint.h"
#include "world/Fruiter.h"
#include "world/IslandLinkPoint.h"
#include "world/TipsObject.h"
#include "world/WorldResources.h"
#include "world/WorldTags.h"

using engine::Ref;
using engine::SceneObject;

namespace {

template <typename T>
void Keep(const SceneObject& o, std::vector<Ref<T>>& list) {
    for (T* t : o.GetComponents<T>()) list.emplace_back(t);
}

}  // namespace

void AutoPlayerView::IndexLevel() {
    // The flag goes up before the walk and is not lowered again, so objects added to the scene
    // later do not enter these lists.
    if (indexed_) return;
    indexed_ = true;
    std::vector<Ref<Player>> players;
    for (auto& root : scene_.Roots())
        root->VisitSubtree(true, [&](const SceneObject& o) {
            Keep(o, buildings_);
            Keep(o, linkPoints_);
            Keep(o, characters_);
            Keep(o, signs_);
            Keep(o, fruitTrees_);
            Keep(o, fishingSpots_);
            Keep(o, players);
            return true;
        });
    // With several players the first in tree order wins.
    if (!players.empty()) player_ = players.front();
}

template <typename T>
std::vector<T*> AutoPlayerView::Live(const std::vector<Ref<T>>& list, bool includeInactive) {
    std::vector<T*> out;
    out.reserve(list.size());
    // A destroyed object gives null, which is tested before Owner() is touched. From an active A,
    // an inactive B and a destroyed C, the result is {A}, or {A, B} with includeInactive.
    for (const Ref<T>& r : list)
        if (T* t = r.Get(); t && (includeInactive || t->Owner().ActiveInHierarchy())) out.push_back(t);
    return out;
}

std::vector<Building*> AutoPlayerView::Buildings() const {
    return Live(buildings_, false);
}

std::vector<IslandLinkPoint*> AutoPlayerView::LinkPoints(bool includeInactive) const {
    return Live(linkPoints_, includeInactive);
}

std::vector<NPC*> AutoPlayerView::Characters(bool includeInactive) const {
    return Live(characters_, includeInactive);
}

std::vector<TipsObject*> AutoPlayerView::Signs() const {
    return Live(signs_, false);
}

std::vector<Fruiter*> AutoPlayerView::FruitTrees() const {
    return Live(fruitTrees_, false);
}

std::vector<FishingPoint*> AutoPlayerView::FishingSpots() const {
    return Live(fishingSpots_, false);
}

Player* AutoPlayerView::PlayerNow() const {
    Player* p = player_.Get();
    return p && p->Owner().ActiveInHierarchy() ? p : nullptr;
}

SceneObject* AutoPlayerView::Named(const std::string& name) {
    for (auto& [n, ref] : named_)
        if (n == name) {
            // A remembered object that is inactive or gone triggers a new search, so another
            // object of the same name can take its place.
            if (SceneObject* o = ref.Get(); o && o->ActiveInHierarchy()) return o;
            ref.Reset(scene_.Find(name));
            return ref.Get();
        }
    // A failed search is stored too. Its empty reference fails the test above, so the next call
    // searches again without adding a second entry.
    named_.emplace_back(name, Ref<SceneObject>(scene_.Find(name)));
    return named_.back().second.Get();
}

void AutoPlayerView::Look() {
    const Player* player = PlayerNow();
    // Without an active player this is a default Vec2; PlayerNow() tells whether the position
    // means anything.
    playerAt_ = player ? player->transform().Position2D() : engine::Vec2{};
    chests_.clear();
    drops_.clear();
    gatherables_.clear();
    for (auto& root : scene_.Roots())
        root->VisitSubtree(false, [&](const SceneObject& o) {
            for (ChestItem* c : o.GetComponents<ChestItem>()) chests_.push_back(c);
            auto* self = const_cast<SceneObject*>(&o);
            if (o.CompareTag(WorldTag::kDrop)) drops_.push_back(self);
            const WorldResources* resource = o.GetComponent<WorldResources>();
            // An object that has a resource and also carries the animal tag is entered once, with
            // its resource.
            if (resource || o.CompareTag(WorldTag::kNeutralAnimal)) gatherables_.push_back({self, resource});
            return true;
        });
}
