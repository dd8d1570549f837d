/*
 * Adds play events and seconds to the summary of a playthrough and brings stored figures back into
 * range. Counting and checking share one mapping from event to field and one ceiling per event, so
 * a figure that was counted also passes the check on loading. The finished flag is the gate: once
 * FinishPlaythrough has set it, both counting functions return early, so whatever belongs in the
 * summary has to be counted before that call.
 */
#include "save/PlayStatistics.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "save/SavedValueCheck.h"

namespace {

/// The figure of `event` (an int or a const int, as `summary` is).
template <typename Summary>
auto& Figure(Summary& summary, PlayEvent event) {
    switch (event) {
        case PlayEvent::TreeFelled:
            return summary.treesFelled;
        case PlayEvent::StoneBroken:
            return summary.stonesBroken;
        case PlayEvent::FishCaught:
            return summary.fishCaught;
        case PlayEvent::FruitShaken:
            return summary.fruitShaken;
        case PlayEvent::TaskHandedIn:
            return summary.tasksHandedIn;
        // Leaves the switch for the return below it, so the function has a return on every path.
        case PlayEvent::GoldEarned:
            break;
    }
    return summary.goldEarned;
}

/// `figure` + `amount`, stopped at `ceiling`.
int AddUpTo(int figure, int amount, int ceiling) {
    // The sum is taken in 64 bits because an int sum could overflow: INT_MAX + 5 is held exactly,
    // then cut to the ceiling.
    return static_cast<int>(std::min<int64_t>(static_cast<int64_t>(figure) + amount, ceiling));
}

/// The stored key of each figure, for the errors of the check.
const char* KeyOf(PlayEvent event) {
    switch (event) {
        case PlayEvent::TreeFelled:
            return "treesFelled";
        case PlayEvent::StoneBroken:
            return "stonesBroken";
        case PlayEvent::FishCaught:
            return "fishCaught";
        case PlayEvent::FruitShaken:
            return "fruitShaken";
        case PlayEvent::TaskHandedIn:
            return "tasksHandedIn";
        case PlayEvent::GoldEarned:
            break;
    }
    return "goldEarned";
}

// CheckPlaySummary walks this list, so an event left out of it would be counted but its stored
// figure never checked.
constexpr PlayEvent kEvents[] = {PlayEvent::TreeFelled,  PlayEvent::StoneBroken,  PlayEvent::FishCaught,
                                 PlayEvent::FruitShaken, PlayEvent::TaskHandedIn, PlayEvent::GoldEarned};

}  // namespace

void CountPlayEvent(PlaySummary& summary, PlayEvent event, int amount) {
    if (summary.finished || amount <= 0) return;
    int& figure = Figure(summary, event);
    // A negative figure counts as 0 first: -3 with an amount of 2 becomes 2, not -1.
    figure = AddUpTo(std::max(figure, 0), amount, PlayFigureCeiling(event));
}

void CountPlaySeconds(PlaySummary& summary, int seconds) {
    if (summary.finished || seconds <= 0) return;
    summary.playSeconds = AddUpTo(std::max(summary.playSeconds, 0), seconds, INT_MAX);
}

bool FinishPlaythrough(PlaySummary& summary) {
    if (summary.finished) return false;
    summary.finished = true;
    return true;
}

int PlayFigure(const PlaySummary& summary, PlayEvent event) {
    return Figure(summary, event);
}

int PlayFigureCeiling(PlayEvent event) {
    return event == PlayEvent::GoldEarned ? INT_MAX : kMaxSavedCount;
}

void CheckPlaySummary(PlaySummary& summary, SavedValueCheck& check) {
    // Seconds have no PlayEvent, so the loop below would not reach them.
    summary.playSeconds = check.Clamp(summary.playSeconds, 0, INT_MAX, "playSeconds");
    for (PlayEvent event : kEvents) {
        int& figure = Figure(summary, event);
        figure = check.Clamp(figure, 0, PlayFigureCeiling(event), KeyOf(event));
    }
}
