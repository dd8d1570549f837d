/*
 * Answers from a cache keyed by target and runs the path planner only for a new, moved or aged
 * entry.
 */
#include "guide/GoalReach.h"

#include "engine/core/SceneObject.h"
#include "player/PathFinder.h"
#include "player/Player.h"

bool GoalReach::CanReach(const Player& player, const engine::SceneObject& target) {
    const engine::Vec2 at = target.transform().Position2D();
    auto it = verdicts_.find(&target);
    // A verdict from round 10 serves through round 69; moving the player does not end it sooner.
    if (it != verdicts_.end() && engine::Vec2::Distance(it->second.at, at) < 0.01f &&
        round_ - it->second.round < kKeptRounds)
        return it->second.reachable;
    ++plans_;
    const engine::Vec2 from = player.Owner().transform().Position2D();
    const bool reachable = !PathFinder::FindPath(player, from, at, &target).empty();
    verdicts_[&target] = {at, reachable, round_};
    return reachable;
}
