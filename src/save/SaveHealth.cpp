/*
 * Carries one save mode from occasion to occasion: OccasionStarting may lift it back to writable,
 * and OccasionEnded then judges the commit by that mode.
 */
#include "save/SaveHealth.h"

#include "engine/core/Log.h"

void SaveHealth::SetMode(Mode mode, std::string reason) {
    mode_ = mode;
    reason_ = std::move(reason);
}

void SaveHealth::OccasionStarting() {
    // The reopen call comes last, so it runs only in these two modes; InUse never reaches it.
    if ((mode_ != Mode::Unwritable && mode_ != Mode::ReadOnly) || !reopen_ || !reopen_()) return;
    // The reason is logged before it is cleared below.
    engine::Log::Info("存档恢复可写 the save can be written again (it could not: " + reason_ +
                      "); this occasion writes every record");
    mode_ = Mode::Writable;
    reason_.clear();
}

bool SaveHealth::OccasionEnded(bool committed) {
    const bool reached = committed && mode_ == Mode::Writable;
    lastFailed_ = !reached;
    if (reached) return true;
    engine::Log::Error("存档失败 the save occasion did not reach the disk (" +
                       (committed ? reason_ : std::string("the store refused the writes")) +
                       "); the records stay in memory and the next occasion writes them again");
    saveFailed_.OnNext(true);
    return false;
}
