#pragma once
// Whether the player can walk to what the next-goal line would send them to (a tree behind a
// fence or across water is no goal), planned with the player's own walk planner. A plan that
// finds no way explores the whole area around, so each verdict is kept for a while, per target
// and place (pooled trees and stones come back elsewhere).
#include <unordered_map>

#include "engine/core/Math.h"

namespace engine {
class SceneObject;
}

class Player;

class GoalReach {
  public:
    /// Choices a verdict is kept for (the line chooses every half second: about 30 s), so that
    /// an opened bridge or a moved player is seen again before long.
    static constexpr int kKeptRounds = 60;

    /// Whether `player` can walk from where it stands to touch `target`.
    bool CanReach(const Player& player, const engine::SceneObject& target);
    /// One choice more: verdicts older than kKeptRounds are planned again.
    void NextRound() { ++round_; }
    /// How many plans were made (a cache that plans every time shows here).
    int Plans() const { return plans_; }

  private:
    struct Verdict {
        engine::Vec2 at;
        bool reachable = false;
        int round = 0;
    };
    std::unordered_map<const engine::SceneObject*, Verdict> verdicts_;
    int round_ = 0;
    int plans_ = 0;
};
