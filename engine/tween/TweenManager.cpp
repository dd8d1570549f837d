/*
 * Runs eased values over time. A factory builds a shared TweenState whose onStart stores the start
 * value and whose apply blends from there to the end value. The returned handle edits that same
 * state, so options set later count from the next step. Update spends the delay, starts the tween,
 * counts cycles, applies the value and calls back, in that order. Finished tweens are only
 * flagged, and leave the list at the end of a pass.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine::tween {

struct TweenState {
    float duration = 0;
    float delay = 0;
    float elapsed = 0;
    Ease ease = kDefaultEase;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    int loopIndex = 0;
    bool started = false;
    bool finished = false;
    // Tells a tween without a target from one whose weak reference has expired; both would lock to
    // null.
    bool hasTarget = false;
    std::weak_ptr<SceneObject> target;
    std::function<void()> onStart;     // captures the start value
    std::function<void(float)> apply;  // eased progress 0..1
    std::function<void()> onUpdate;
    std::function<void()> onComplete;

    bool TargetGone() const {
        if (!hasTarget) return false;
        auto t = target.lock();
        return !t || t->IsDestroyed();
    }
};

Tween& Tween::SetEase(Ease ease) {
    if (state_) state_->ease = ease;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (state_) {
        // Zero becomes one cycle. A negative count passes through and is endless, because the
        // last-cycle test in Update needs loops > 0.
        state_->loops = loops == 0 ? 1 : loops;
        state_->loopType = type;
    }
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (state_) state_->delay = std::max(0.f, seconds);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (state_) state_->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (state_) state_->onComplete = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    if (!state_ || state_->finished) return;
    auto s = state_;
    // Set before the callbacks, so a Kill made from one of them returns at once. The local s keeps
    // the state alive even if a callback drops this handle.
    s->finished = true;
    if (complete && !s->TargetGone()) {
        // apply blends from the value onStart stores, so a tween killed during its delay must read
        // its start value first.
        if (!s->started && s->onStart) s->onStart();
        s->started = true;
        // An even yoyo count ends on a backward cycle: with 2 loops the final value is the start,
        // so 0 is applied. An endless yoyo is completed at 1.
        bool backwards = s->loopType == LoopType::Yoyo && s->loops > 0 && (s->loops % 2 == 0);
        if (s->apply) s->apply(backwards ? 0.f : 1.f);
        if (s->onComplete) s->onComplete();
    }
}

bool Tween::IsPlaying() const {
    return state_ && !state_->finished && !state_->TargetGone();
}

// A tween made by a callback during Update waits in adding_, and takes its first step in the next
// Update.
Tween TweenManager::Add(std::shared_ptr<TweenState> s) {
    if (updating_)
        adding_.push_back(s);
    else
        tweens_.push_back(s);
    return Tween(std::move(s));
}

Tween TweenManager::Float(float from, float to, float duration, std::function<void(float)> set,
                          SceneObject* target) {
    return FloatFrom([from] { return from; }, to, duration, std::move(set), target);
}

Tween TweenManager::FloatFrom(std::function<float()> get, float to, float duration,
                              std::function<void(float)> set, SceneObject* target) {
    auto s = std::make_shared<TweenState>();
    s->duration = std::max(0.f, duration);
    if (target) {
        s->hasTarget = true;
        s->target = target->weak_from_this();
    }
    // Both lambdas copy this pointer, so the value onStart writes is the one apply reads.
    auto from = std::make_shared<float>(0.f);
    s->onStart = [from, get] { *from = get(); };
    s->apply = [from, to, set](float t) { set(*from + (to - *from) * t); };
    return Add(s);
}

Tween TweenManager::Vector(std::function<Vec3()> get, Vec3 to, float duration, std::function<void(Vec3)> set,
                           SceneObject* target) {
    auto s = std::make_shared<TweenState>();
    s->duration = std::max(0.f, duration);
    if (target) {
        s->hasTarget = true;
        s->target = target->weak_from_this();
    }
    auto from = std::make_shared<Vec3>();
    s->onStart = [from, get] { *from = get(); };
    s->apply = [from, to, set](float t) { set(*from + (to - *from) * t); };
    return Add(s);
}

Tween TweenManager::Move(SceneObject& o, Vec3 to, float duration) {
    // The lambdas hold a bare pointer. Passing &o as the target makes Update and Kill test
    // TargetGone before they use it.
    SceneObject* p = &o;
    return Vector([p] { return p->transform().Position(); }, to, duration,
                  [p](Vec3 v) { p->transform().SetPosition(v); }, &o);
}

Tween TweenManager::MoveY(SceneObject& o, float y, float duration) {
    SceneObject* p = &o;
    return FloatFrom([p] { return p->transform().Position().y; }, y, duration,
                     [p](float v) {
                         // Reads the position afresh at each step, so x and z changes made
                         // elsewhere during the tween are kept.
                         Vec3 pos = p->transform().Position();
                         pos.y = v;
                         p->transform().SetPosition(pos);
                     },
                     &o);
}

Tween TweenManager::LocalMove(SceneObject& o, Vec3 to, float duration) {
    SceneObject* p = &o;
    return Vector([p] { return p->transform().LocalPosition(); }, to, duration,
                  [p](Vec3 v) { p->transform().SetLocalPosition(v); }, &o);
}

Tween TweenManager::Scale(SceneObject& o, Vec3 to, float duration) {
    SceneObject* p = &o;
    return Vector([p] { return p->transform().LocalScale(); }, to, duration,
                  [p](Vec3 v) { p->transform().SetLocalScale(v); }, &o);
}

void TweenManager::Update(float dt) {
    updating_ = true;
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        // The copied pointer keeps the state alive while its callbacks run.
        auto s = tweens_[i];
        if (s->finished) continue;
        if (s->TargetGone()) {
            s->finished = true;
            continue;
        }
        float step = dt;
        // Time left over from the delay goes to the tween: with 0.05 s of delay and a 0.1 s frame,
        // it advances 0.05 s.
        if (s->delay > 0) {
            float used = std::min(s->delay, step);
            s->delay -= used;
            step -= used;
            if (s->delay > 0) continue;
        }
        if (!s->started) {
            s->started = true;
            if (s->onStart) s->onStart();
        }
        s->elapsed += step;
        bool done = false;
        float t = 1;
        // A long frame can cross several cycles. With duration 1, 3 loops and 2.5 s elapsed, two
        // passes bring loopIndex to 2 and elapsed to 0.5, so t is 0.5. The last cycle keeps t at 1
        // instead of wrapping.
        for (;;) {
            t = s->duration > 0 ? std::min(1.f, s->elapsed / s->duration) : 1.f;
            if (t < 1) break;
            // a cycle ended
            bool last = s->loops > 0 && s->loopIndex + 1 >= s->loops;
            if (last) {
                done = true;
                break;
            }
            ++s->loopIndex;
            s->elapsed -= s->duration > 0 ? s->duration : 0;
            // With no duration t is 1 on each pass, so without this break an endless tween would
            // never leave the loop.
            if (s->duration <= 0) break;  // an endless zero-length loop: one cycle per frame
        }
        // Odd cycles mirror the eased value, not the time, so the way back retraces the same
        // curve: 0.75 becomes 0.25.
        bool backwards = s->loopType == LoopType::Yoyo && (s->loopIndex % 2 == 1);
        float eased = Evaluate(s->ease, t);
        if (s->apply) s->apply(backwards ? 1 - eased : eased);
        if (s->onUpdate) s->onUpdate();
        if (done) {
            s->finished = true;
            if (s->onComplete) s->onComplete();
        }
    }
    updating_ = false;
    // Flagged tweens are dropped only here, after the indexed loop; the waiting ones join
    // afterwards.
    std::erase_if(tweens_, [](const auto& s) { return s->finished; });
    for (auto& s : adding_) tweens_.push_back(std::move(s));
    adding_.clear();
}

void TweenManager::KillTweensOf(const SceneObject& o, bool complete) {
    // Works on a copy because completion callbacks may add tweens to either list. Waiting tweens
    // are included, so those made earlier in the same pass are killed too.
    auto all = tweens_;
    all.insert(all.end(), adding_.begin(), adding_.end());
    for (auto& s : all) {
        if (!s->hasTarget || s->finished) continue;
        auto t = s->target.lock();
        if (t.get() == &o) Tween(s).Kill(complete);
    }
}

TweenManager& Tweens(Scene& scene) {
    return scene.OwnedModule<TweenManager>();
}

}  // namespace engine::tween
