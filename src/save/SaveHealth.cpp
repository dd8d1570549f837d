/*
 * Judges a save occasion by the store's commit result together with the mode set at start, and
 * keeps, logs and publishes the outcome.
 */
#include "save/SaveHealth.h"

#include "engine/core/Log.h"

void SaveHealth::SetMode(Mode mode, std::string reason) {
    mode_ = mode;
    reason_ = std::move(reason);
}

bool SaveHealth::IsOccasion(const engine::AppEvent& e) {
    using engine::AppEventKind;
    return (e.kind == AppEventKind::Focus && !e.value) || (e.kind == AppEventKind::Pause && e.value) ||
           e.kind == AppEventKind::Quit;
}

bool SaveHealth::OccasionEnded(bool committed) {
    const bool reached = committed && mode_ == Mode::Writable;
    // Set before OnNext, so a subscriber that asks LastOccasionFailed() during the call already
    // gets true.
    lastFailed_ = !reached;
    if (reached) return true;
    engine::Log::Error("存档失败 the save occasion did not reach the disk (" +
                       (committed ? reason_ : std::string("the store refused the writes")) +
                       "); the records stay in memory and the next occasion writes them again");
    saveFailed_.OnNext(true);
    return false;
}
