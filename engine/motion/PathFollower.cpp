/*
 * Moves an object along a copied list of points and reports its progress. Play copies the path,
 * resets the state and picks the first target; Tick then spends each frame's distance, calling
 * Arrive at each point reached. Arrive finishes, begins a wait or turns to the next target, and
 * Tick ends a wait by itself. Handlers run in the middle of this and may call Pause or Stop, so
 * state is set before each report.
 */
#include "engine/motion/PathFollower.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
constexpr float kAtPoint = 1e-4f;
}

void PathFollower::FirstFrame() {
    // A walk the owner has already started is left alone, as Play would begin it again.
    if (playOnStart && !playing_) Play();
}

void PathFollower::Play() {
    path_.clear();
    if (!waypoints.empty()) {
        // References that resolve to nothing are skipped, so reported indices count the entries of
        // path_, not of `waypoints`. If none resolves, the path is empty; `points` is not used
        // instead.
        for (const Ref<SceneObject>& w : waypoints)
            if (SceneObject* o = w.Get()) path_.push_back(o->transform().Position2D());
    } else {
        path_ = points;
    }
    playing_ = true;
    paused_ = false;
    waiting_ = false;
    finished_ = false;
    // Must be reset before NextIndex below, which reads it and may flip it.
    direction_ = 1;
    target_ = -1;
    if (path_.empty()) {
        finished_ = true;  // nothing to walk: it stands where it is
        return;
    }
    int first = 0;
    if (Vec2::Distance(transform().Position2D(), path_[0]) <= kAtPoint) {
        target_ = 0;
        first = NextIndex(0);
        // A single point the object already stands on: the walk is finished at once, without a
        // report.
        if (first < 0) {
            finished_ = true;
            return;
        }
    }
    StartSegment(first, true);
}

void PathFollower::Stop() {
    playing_ = false;
    paused_ = false;
    waiting_ = false;
}

void PathFollower::Pause() {
    paused_ = true;
}

void PathFollower::Resume() {
    paused_ = false;
}

int PathFollower::NextIndex(int index) {
    const int n = static_cast<int>(path_.size());
    if (n <= 1) return -1;
    switch (loopType) {
        case LoopType::Once:
            return index + 1 < n ? index + 1 : -1;
        case LoopType::Loop:
            return (index + 1) % n;
        case LoopType::PingPong:
        default:
            // Turns round at either end: with 3 points, index 2 and direction 1, 3 is out of
            // range, so the direction becomes -1 and the result is 1. The check for n above keeps
            // the turned index in range.
            if (index + direction_ < 0 || index + direction_ >= n) direction_ = -direction_;
            return index + direction_;
    }
}

void PathFollower::StartSegment(int index, bool reportStart) {
    target_ = index;
    if (reportStart) moveStart_.OnNext(index);
    waypointChange_.OnNext(index);
}

bool PathFollower::Arrive() {
    const int reached = target_;
    const int next = NextIndex(reached);
    if (next < 0) {
        finished_ = true;
        moveEnd_.OnNext(reached);
        return false;
    }
    if (waitTime > 0) {
        waiting_ = true;
        waitLeft_ = waitTime;
        moveEnd_.OnNext(reached);
        return false;
    }
    StartSegment(next, false);
    return true;
}

void PathFollower::PlaceAt(Vec2 p) {
    Transform& t = transform();
    t.SetPosition({p.x, p.y, t.Position().z});
}

void PathFollower::Tick(float dt) {
    if (!playing_ || paused_ || finished_ || path_.empty()) return;
    if (waiting_) {
        waitLeft_ -= dt;
        if (waitLeft_ > 0) return;
        waiting_ = false;
        // Arrive already asked for this index before the wait and dropped it. Asking again is
        // harmless: a PingPong turn made then leaves a direction that is now in range, so it does
        // not flip twice.
        const int next = NextIndex(target_);
        if (next < 0) {
            finished_ = true;
            return;
        }
        StartSegment(next, true);
        // Movement begins on the next tick; time left over from the wait is not walked.
        return;
    }
    if (speed <= 0) return;
    float step = speed * dt;
    // A path whose points all coincide would turn for ever within one frame: one lap at most.
    for (size_t turns = 0; turns <= path_.size() && step > 0; ++turns) {
        const Vec2 at = transform().Position2D();
        const Vec2 goal = path_[static_cast<size_t>(target_)];
        const float left = Vec2::Distance(at, goal);
        if (left > step) {
            PlaceAt(at + (goal - at).Normalized() * step);
            return;
        }
        PlaceAt(goal);
        // The rest of the step carries into the next segment, so corners cost no speed: with a
        // step of 1 and 0.4 left to the goal, 0.6 goes on towards the next point.
        step -= left;
        if (!Arrive()) return;
        // The callbacks may have paused or stopped the walk.
        if (!playing_ || paused_) return;
    }
}

}  // namespace engine
