/*
 * Picks the one thing the player should do next and words it as a short line. Choose takes a
 * finished task first, otherwise the candidates from Unlocks, whose list order and missing amounts
 * decide the winner; ChooseStep then turns the shortage into an action and a place to walk to.
 * NextGoalText renders the finished goal through language keys. Both halves share one convention:
 * resource types are 0 gold, 1 wood and 2 stone, and `missing` holds only positive shortages in
 * that order.
 */
#include "guide/NextGoal.h"

#include <algorithm>
#include <cmath>

#include "guide/GoalReach.h"
#include "player/Player.h"
#include "production/Building.h"
#include "production/BuildingManager.h"
#include "production/Building_Farm.h"
#include "production/records/BuildingConfig.h"
#include "production/services/BuildingServices.h"
#include "save/UserDataServices.h"
#include "tables/LanguageServices.h"
#include "tables/TextFormat.h"
#include "tasks/NPC.h"
#include "tasks/NpcManager.h"
#include "tasks/services/TaskServices.h"
#include "world/DropItem.h"
#include "world/IslandLinkPoint.h"
#include "world/MapManager.h"
#include "world/PoolManager.h"
#include "world/SinglePool.h"
#include "world/services/MapServices.h"

namespace {

/// A link point stands at the shore of the island it opens; it can be reached when it lies this
/// close to an open island's area.
constexpr float kShoreReach = 1.5f;

// Adds the amounts as plain numbers whatever their type, so 10 gold and 15 wood count as 25. The
// sum runs in long long and is capped at 1 << 30, which keeps the cast to int from overflowing.
int Total(const std::vector<std::pair<int, int>>& amounts) {
    long long sum = 0;
    for (const auto& a : amounts) sum += a.second;
    return static_cast<int>(std::min<long long>(sum, 1 << 30));
}

// Unlocks stores a type only when its shortage is above 0, so finding the entry is enough and its
// amount need not be looked at.
bool Missing(const NextGoal& goal, int type) {
    return std::any_of(goal.missing.begin(), goal.missing.end(),
                       [type](const auto& m) { return m.first == type; });
}

}  // namespace

std::string NextGoal::ObjectName() const {
    const engine::SceneObject* o = object.Get();
    return o ? o->Name() : std::string();
}

// Without a player the distances are measured from a default Vec2 instead of failing.
engine::Vec2 NextGoalChooser::PlayerAt() const {
    return s_.player ? s_.player->transform().Position2D() : engine::Vec2{};
}

// Errs towards open: with no map data, or for a point whose island index is negative, the answer
// is true, so only points on an island known to be locked are ruled out.
bool NextGoalChooser::OnOpenIsland(engine::Vec2 point) const {
    if (!s_.mapManager || !s_.map) return true;
    const int island = s_.mapManager->GetPointInMapIndex(point);
    return island < 0 || s_.map->MapIsUnlock(island);
}

// A hand-in goal returns before ChooseStep, since its place is already set and its text does not
// read the step. An empty goal means there is nothing left to suggest.
NextGoal NextGoalChooser::Choose() const {
    NextGoal goal = CompleteTask();
    if (!goal.IsNone()) return goal;
    std::vector<NextGoal> unlocks = Unlocks();
    if (unlocks.empty()) return {};
    // What can be paid now comes first (buildings before bridges, in level order); then the one
    // with the least still missing.
    auto held =
        std::find_if(unlocks.begin(), unlocks.end(), [](const NextGoal& g) { return g.missing.empty(); });
    // min_element keeps the first of equal totals, so a tie also goes to the building or to the
    // earlier entry. A goal lacking 30 gold loses to one lacking 10 gold and 15 wood, 30 against
    // 25.
    if (held == unlocks.end())
        held = std::min_element(unlocks.begin(), unlocks.end(), [](const NextGoal& a, const NextGoal& b) {
            return Total(a.missing) < Total(b.missing);
        });
    goal = *held;
    ChooseStep(goal);
    return goal;
}

// Takes the first complete task, in the order the save lists them, whose receiving character is
// present and active. A complete task whose character is not in the scene is passed over, so it
// cannot block a later one.
NextGoal NextGoalChooser::CompleteTask() const {
    NextGoal goal;
    if (!s_.user || !s_.tasks || !s_.npcManager) return goal;
    for (const TaskData& task : s_.user->GetTaskDatas()) {
        if (!task.IsComplete()) continue;
        const int npcID = s_.tasks->GetTaskConfig(task.taskID).Commit_npc;
        NPC* npc = s_.npcManager->GetNPC(npcID);
        if (!npc || !npc->Owner().ActiveInHierarchy()) continue;
        goal.kind = NextGoal::Kind::HandIn;
        goal.id = npcID;
        goal.object.Reset(&npc->Owner());
        goal.place = goal.object;
        return goal;
    }
    return goal;
}

// Lists buildings first and bridges after them; Choose relies on that order when several
// candidates can be paid for. Each entry carries its shortages but no step or place yet.
std::vector<NextGoal> NextGoalChooser::Unlocks() const {
    std::vector<NextGoal> out;
    if (!s_.user) return out;
    // Shortage of one resource, never negative: a cost of 200 with 150 held gives 50, and with 300
    // held gives 0.
    auto lacking = [this](int type, int cost) {
        const int have = s_.user->GetUserResources(static_cast<UserResourcesType>(type));
        return cost > have ? cost - have : 0;
    };
    if (s_.buildingManager && s_.buildings) {
        for (Building* building : s_.buildingManager->GetAllBuilding()) {
            if (!building || s_.buildings->BuildingIsUnLock(building->buildingID)) continue;
            if (!OnOpenIsland(building->transform().Position2D())) continue;
            const BuildingConfig& config = s_.buildings->GetBuildingConfig(building->buildingID);
            NextGoal goal;
            goal.kind = NextGoal::Kind::Building;
            goal.id = building->buildingID;
            goal.object.Reset(&building->Owner());
            std::vector<std::pair<int, int>> lacks;
            // The two lists are read as pairs, so an entry without a partner in the other list is
            // ignored.
            const size_t n = std::min(config.BuildingCostType.size(), config.BuildingCost.size());
            // Going type by type merges repeated entries and fixes the order of `missing`. Types
            // {1, 0, 1} with costs {5, 20, 7} become gold 20 and wood 12, each then compared once
            // with what is held; comparing entry by entry would count the held wood twice.
            for (int type = 0; type < 3; ++type) {
                int cost = 0;
                for (size_t i = 0; i < n; ++i)
                    if (config.BuildingCostType[i] == type) cost += config.BuildingCost[i];
                if (const int lack = lacking(type, cost); lack > 0) goal.missing.emplace_back(type, lack);
            }
            out.push_back(goal);
        }
    }
    if (s_.mapManager && s_.map) {
        // Kept apart because whether the far bridges are offered is known only after every link
        // point has been sorted.
        std::vector<NextGoal> bridges, beyond;
        for (const auto& [island, ref] : s_.mapManager->islandLinkPointDIC) {
            IslandLinkPoint* link = ref.Get();
            // Link points with no positive cost are left out, as are those whose island is already
            // open.
            if (!link || s_.map->MapIsUnlock(island) || link->cost <= 0) continue;
            NextGoal goal;
            goal.kind = NextGoal::Kind::Bridge;
            goal.id = island;
            goal.object.Reset(&link->Owner());
            if (const int lack = lacking(0, link->cost); lack > 0) goal.missing.emplace_back(0, lack);
            const engine::Vec2 at = link->transform().Position2D();
            bool reachable = false;
            // The extents are half sizes, so an open area centred at x 10 with extent 4 accepts
            // link points up to x 15.5. Both axes must fit within the same area, and one fitting
            // area is enough.
            for (const MapResourceUpdateBounds& area : s_.mapManager->mapResourceUpdateBounds) {
                if (!s_.map->MapIsUnlock(area.mapID)) continue;
                const engine::Bounds& b = area.bounds;
                if (std::fabs(at.x - b.center.x) <= b.extents.x + kShoreReach &&
                    std::fabs(at.y - b.center.y) <= b.extents.y + kShoreReach)
                    reachable = true;
            }
            (reachable ? bridges : beyond).push_back(goal);
        }
        // A bridge further on waits until the way to it is open.
        for (NextGoal& g : bridges.empty() ? beyond : bridges) out.push_back(g);
    }
    return out;
}

// The tests run in order of preference and the first that fits returns. The defaults set here,
// going to the goal's own object, remain when nothing is missing or when no other step can be
// found.
void NextGoalChooser::ChooseStep(NextGoal& goal) const {
    goal.step = NextGoal::Step::GoThere;
    goal.place = goal.object;
    if (goal.missing.empty()) return;
    // Drops are tried before the kinds of shortage are looked at, so a nearby drop wins whatever
    // the goal lacks.
    if (engine::SceneObject* drop = NearestDrop()) {
        goal.step = NextGoal::Step::PickUp;
        goal.place.Reset(drop);
        return;
    }
    const bool gold = Missing(goal, 0), wood = Missing(goal, 1), stone = Missing(goal, 2);
    // When there is no shop to point at, control falls through to the later steps.
    if (gold && s_.user && s_.user->ItemDatasHasData()) {
        if (s_.mapManager && s_.mapManager->shopTransform) {
            goal.step = NextGoal::Step::Sell;
            goal.place = s_.mapManager->shopTransform;
            return;
        }
    }
    // A bridge takes part payments: gold in hand is worth paying in on the way.
    if (goal.kind == NextGoal::Kind::Bridge && s_.user &&
        s_.user->GetUserResources(UserResourcesType::Gold) > 0) {
        // The place stays the bridge itself, set at the top. With no gold in hand the search for
        // resources below takes over.
        goal.step = NextGoal::Step::PayIn;
        return;
    }
    // Each condition assigns `resource`, so a failed search leaves it null and the next branch
    // tries again. If only wood is missing and no tree qualifies, the last branch can still lead
    // to a stone. A bridge lacks gold alone and so goes straight to that last branch.
    engine::SceneObject* resource = nullptr;
    if (wood && (resource = NearestResource(true, false))) {
        goal.step = NextGoal::Step::FellTrees;
    } else if (stone && (resource = NearestResource(false, true))) {
        goal.step = NextGoal::Step::BreakStones;
    } else if ((resource = NearestResource(true, true))) {
        goal.step = NextGoal::Step::Gather;
    }
    if (resource) goal.place.Reset(resource);
}

// Gathers all active candidates on open islands, sorts them by distance and returns the first the
// player can walk to. Reachability is asked last and in order of distance because planning a path
// is costly: the search stops at the first success.
engine::SceneObject* NextGoalChooser::NearestResource(bool trees, bool stones) const {
    if (!s_.pools) return nullptr;
    const engine::Vec2 from = PlayerAt();
    std::vector<std::pair<float, engine::SceneObject*>> found;
    auto scan = [&](const std::vector<engine::Ref<SinglePool>>& pools) {
        for (const engine::Ref<SinglePool>& pool : pools) {
            if (!pool) continue;
            for (const auto& child : pool->Owner().Children()) {
                if (!child->ActiveInHierarchy()) continue;
                const engine::Vec2 at = child->transform().Position2D();
                if (!OnOpenIsland(at)) continue;
                found.emplace_back(engine::Vec2::Distance(from, at), child.get());
            }
        }
    };
    if (trees) scan(s_.pools->treeWorldResourcePools);
    if (stones) scan(s_.pools->stoneWorldResourcePools);
    // The stable sort keeps trees ahead of stones at equal distance, as trees are scanned first.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const Player* walker = s_.player ? s_.player->GetComponent<Player>() : nullptr;
    // Without a reach checker or a Player component the nearest candidate is returned unplanned.
    for (const auto& [distance, resource] : found)
        if (!s_.reach || !walker || s_.reach->CanReach(*walker, *resource)) return resource;
    return nullptr;
}

// Returns the nearest drop that can be collected now, or null when there is none within range.
engine::SceneObject* NextGoalChooser::NearestDrop() const {
    if (!s_.pools || !s_.pools->dropItemPool || !s_.user) return nullptr;
    bool room = false;
    // One slot without an item counts as room. With none free, only drops of the Resource kind are
    // considered below.
    for (const UserItemData& slot : s_.user->GetUserItemDatas()) room = room || !slot.HasItem();
    const engine::Vec2 from = PlayerAt();
    engine::SceneObject* best = nullptr;
    // Starting at the range limit makes the range test and the search for the nearest one
    // comparison: a drop at exactly kDropRange is refused, and of two equally near drops the first
    // stays.
    float bestDistance = kDropRange;
    for (const auto& child : s_.pools->dropItemPool->Owner().Children()) {
        if (!child->ActiveInHierarchy()) continue;
        const DropItem* drop = child->GetComponent<DropItem>();
        // Only what waits on the ground for a picker and fits.
        if (!drop || !drop->active || drop->isPickUp) continue;
        if (!room && drop->itemConfig.Kind() != ItemKind::Resource) continue;
        const float d = engine::Vec2::Distance(from, child->transform().Position2D());
        if (d < bestDistance) {
            best = child.get();
            bestDistance = d;
        }
    }
    return best;
}

// ---- the text -----------------------------------------------------------------------------------

namespace {

// Keys of the next-goal texts (docs/language-keys.md, 11001 to 11099).
constexpr const char* kLineKey = "11001";                            // "{0}: {1}"
constexpr const char* kUnlockKey = "11002";                          // "Unlock {0}"
constexpr const char* kBridgeKey = "11003";                          // "Open the bridge"
constexpr const char* kHandInKey = "11004";                          // "Hand in {0}'s task"
constexpr const char* kFarmKey = "11005";                            // "the farm"
constexpr const char* kPastureKey = "11006";                         // "the pasture"
// Indexed by resource type, so the order must remain gold, wood, stone.
constexpr const char* kAmountKeys[3] = {"11007", "11008", "11009"};  // "{0} gold", "{0} wood", "{0} stone"
// Indexed by the numeric value of NextGoal::Step, so a new or moved step needs its key at the same
// position here.
constexpr const char* kStepKeys[] = {
    "11011",  // GoThere: "go there"
    "11012",  // PayIn: "{0} to go, pay in what you have"
    "11013",  // PickUp: "{0} to go, pick up the drops"
    "11014",  // Sell: "{0} to go, sell at the shop"
    "11015",  // FellTrees: "{0} to go, fell trees"
    "11016",  // BreakStones: "{0} to go, break stones"
    "11017",  // Gather: "{0} to go, gather and sell"
};
constexpr const char* kHandInStepKey = "11018";  // "it is done, go and see them"

}  // namespace

// Pairs each key with the number of placeholders its text takes, so the counts must follow the
// calls in NextGoalText. Of the step texts only the first, GoThere, takes none.
std::vector<std::pair<std::string, int>> NextGoalFormatKeys() {
    std::vector<std::pair<std::string, int>> keys = {{kLineKey, 2}, {kUnlockKey, 1}, {kHandInKey, 1}};
    for (const char* key : kAmountKeys) keys.emplace_back(key, 1);
    for (const char* key : kStepKeys) keys.emplace_back(key, key == std::string(kStepKeys[0]) ? 0 : 1);
    return keys;
}

// Builds the line from inside out: the goal's name, then the step with its amount, then both
// joined by the line text. A goal of kind None gives an empty string.
std::string NextGoalText(const NextGoal& goal, const LanguageServices& language, const MapServices* map) {
    std::string what;
    switch (goal.kind) {
        case NextGoal::Kind::None:
            return {};
        case NextGoal::Kind::HandIn: {
            // Without map services the character's name is left empty and the sentence is still
            // built.
            const std::string name = map ? language.GetLanguage(map->GetNpcConfig(goal.id).NameLanguage) : "";
            what = FormatPlaceholders(language.GetLanguage(kHandInKey), {name});
            return FormatPlaceholders(language.GetLanguage(kLineKey),
                                      {what, language.GetLanguage(kHandInStepKey)});
        }
        case NextGoal::Kind::Building: {
            const engine::SceneObject* o = goal.object.Get();
            // The building's component decides the wording, not its ID; anything without
            // Building_Farm, including an object that no longer exists, reads as the pasture.
            const bool farm = o && o->GetComponent<Building_Farm>();
            what = FormatPlaceholders(language.GetLanguage(kUnlockKey),
                                      {language.GetLanguage(farm ? kFarmKey : kPastureKey)});
            break;
        }
        case NextGoal::Kind::Bridge:
            what = language.GetLanguage(kBridgeKey);
            break;
    }
    // One short line: the amount the step gets (wood for felling, stone for breaking, gold
    // otherwise); the unlock window lists every cost.
    const int shown = goal.step == NextGoal::Step::FellTrees     ? 1
                      : goal.step == NextGoal::Step::BreakStones ? 2
                      : Missing(goal, 0) || goal.missing.empty() ? 0
                                                                 : goal.missing.front().first;
    // Stays empty when nothing is missing, which suits GoThere. With gold 20 and wood 12 missing,
    // felling shows the wood and picking up shows the gold; with stone 5 alone, picking up shows
    // the stone, the first entry.
    std::string amounts;
    for (const auto& [type, count] : goal.missing)
        if (type == shown && type >= 0 && type <= 2)
            amounts = FormatPlaceholders(language.GetLanguage(kAmountKeys[type]), {std::to_string(count)});
    const std::string step =
        FormatPlaceholders(language.GetLanguage(kStepKeys[static_cast<int>(goal.step)]), {amounts});
    return FormatPlaceholders(language.GetLanguage(kLineKey), {what, step});
}
