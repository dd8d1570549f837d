#pragma once
// The next thing worth doing, for the HUD's next-goal line: chosen from what the level holds now
// (held tasks, locked buildings on open islands, link points of closed islands), never from a
// list of islands, so new islands and buildings take part by themselves. docs/next-goal.md has
// the priority table.
//
// A goal names its object (the building, the link point, the character) and, while something is
// missing, the step toward it: the drop to pick up, the shop to sell at, the tree or stone to
// gather. `place` is where to go now: the step's object, or the goal's own once nothing is missing.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class UserDataServices;
class TaskServices;
class BuildingServices;
class MapServices;
class LanguageServices;
class BuildingManager;
class MapManager;
class NpcManager;
class PoolManager;
class GoalReach;

struct NextGoal {
    enum class Kind { None, HandIn, Building, Bridge };
    /// What to do on the way: nothing (go to the goal itself) or where to get what is missing.
    enum class Step { GoThere, PayIn, PickUp, Sell, FellTrees, BreakStones, Gather };

    Kind kind = Kind::None;
    Step step = Step::GoThere;
    int id = -1;  ///< the building's, the island's or the character's ID
    engine::Ref<engine::SceneObject> object;
    engine::Ref<engine::SceneObject> place;
    /// Still missing, by resource type (0 gold, 1 wood, 2 stone), in that order; empty when held.
    std::vector<std::pair<int, int>> missing;

    bool IsNone() const { return kind == Kind::None; }
    /// The goal's object name ("Building_0"), or "" for none.
    std::string ObjectName() const;
};

/// Everything the choice reads; any of it may be missing in a bare world.
struct NextGoalSources {
    UserDataServices* user = nullptr;
    TaskServices* tasks = nullptr;
    BuildingServices* buildings = nullptr;
    MapServices* map = nullptr;
    BuildingManager* buildingManager = nullptr;
    MapManager* mapManager = nullptr;
    NpcManager* npcManager = nullptr;
    PoolManager* pools = nullptr;
    engine::SceneObject* player = nullptr;
    /// Whether the player can walk to a tree or stone; none: every one counts as reachable.
    GoalReach* reach = nullptr;
};

class NextGoalChooser {
  public:
    /// Drops farther than this from the player are not worth a detour.
    static constexpr float kDropRange = 10.f;

    explicit NextGoalChooser(NextGoalSources sources) : s_(sources) {}

    /// The goal now, by the priority table; `Kind::None` when everything is open.
    NextGoal Choose() const;
    /// The nearest tree or stone (or either) on an open island that the player can walk to, by
    /// `reach` when the sources have one; none when there is no such thing.
    engine::SceneObject* NearestResource(bool trees, bool stones) const;

  private:
    NextGoal CompleteTask() const;
    /// Locked buildings on open islands and link points of closed islands, with what each lacks.
    std::vector<NextGoal> Unlocks() const;
    void ChooseStep(NextGoal& goal) const;
    engine::SceneObject* NearestDrop() const;
    bool OnOpenIsland(engine::Vec2 point) const;
    engine::Vec2 PlayerAt() const;

    NextGoalSources s_;
};

/// The line's format keys the code fills, with their placeholder counts (for the content check).
std::vector<std::pair<std::string, int>> NextGoalFormatKeys();

/// The line's text for `goal` in the current language ("Unlock the farm: 50 gold to go, sell at the
/// shop"); "" for none.
std::string NextGoalText(const NextGoal& goal, const LanguageServices& language, const MapServices* map);
