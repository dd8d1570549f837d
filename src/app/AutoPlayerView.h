#pragma once
// What the autoplayer looks at, gathered so that a decision does not search the whole scene tree
// again for every kind of object it weighs.
//
// The level's fixed objects (buildings, bridge signs, characters, hint signs, fruit trees, fishing
// spots, the player) are indexed once, after the level is built, and read through checked
// references: a list leaves out what is inactive or destroyed now, exactly as a search of the
// active objects would. What comes and goes (trees, stones, wild animals, drops, chests) is
// collected by Look(), one walk over the active objects per decision. Every list keeps the
// scene's tree order, so a choice that keeps the first of equal candidates makes the choice a
// search of the scene would make.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

class Building;
class ChestItem;
class FishingPoint;
class Fruiter;
class IslandLinkPoint;
class NPC;
class Player;
class TipsObject;
class WorldResources;

class AutoPlayerView {
  public:
    /// Something to gather: a tree or stone (its resource), or a wild animal (none).
    struct Gatherable {
        engine::SceneObject* object = nullptr;
        const WorldResources* resource = nullptr;
    };

    explicit AutoPlayerView(engine::Scene& scene) : scene_(scene) {}

    /// Indexes the level's fixed objects, inactive ones too; only the first call walks the scene.
    void IndexLevel();
    /// Collects what comes and goes, and where the player stands, for the decision now.
    void Look();

    // The fixed objects, from the index (active ones unless asked), in tree order.
    std::vector<Building*> Buildings() const;
    std::vector<IslandLinkPoint*> LinkPoints(bool includeInactive = false) const;
    std::vector<NPC*> Characters(bool includeInactive = false) const;
    std::vector<TipsObject*> Signs() const;
    std::vector<Fruiter*> FruitTrees() const;
    std::vector<FishingPoint*> FishingSpots() const;
    /// The player while it is active, else none.
    Player* PlayerNow() const;
    /// The first active object named `name`, remembered while it stays so (the shop, plot 0).
    engine::SceneObject* Named(const std::string& name);

    // What Look() saw.
    engine::Vec2 PlayerAt() const { return playerAt_; }
    const std::vector<ChestItem*>& Chests() const { return chests_; }
    /// Goods lying on the ground (tagged WorldItem).
    const std::vector<engine::SceneObject*>& Drops() const { return drops_; }
    /// Trees and stones, and objects tagged NeutralAnimal.
    const std::vector<Gatherable>& Gatherables() const { return gatherables_; }

  private:
    template <typename T>
    static std::vector<T*> Live(const std::vector<engine::Ref<T>>& list, bool includeInactive);

    engine::Scene& scene_;
    bool indexed_ = false;
    std::vector<engine::Ref<Building>> buildings_;
    std::vector<engine::Ref<IslandLinkPoint>> linkPoints_;
    std::vector<engine::Ref<NPC>> characters_;
    std::vector<engine::Ref<TipsObject>> signs_;
    std::vector<engine::Ref<Fruiter>> fruitTrees_;
    std::vector<engine::Ref<FishingPoint>> fishingSpots_;
    engine::Ref<Player> player_;
    std::vector<std::pair<std::string, engine::Ref<engine::SceneObject>>> named_;

    engine::Vec2 playerAt_;
    std::vector<ChestItem*> chests_;
    std::vector<engine::SceneObject*> drops_;
    std::vector<Gatherable> gatherables_;
};
