#pragma once
// Tweens: values eased over time, with loops and callbacks, run once per frame by the scene
// (after its timers, before its fixed steps). A tween tied to a scene object stops by itself when
// the object is destroyed.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/tween/Easing.h"

namespace engine::tween {

enum class LoopType { Restart, Yoyo };

struct TweenState;

/// A handle to a running tween; copies share the tween. A default handle refers to none.
class Tween {
  public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenState> s) : state_(std::move(s)) {}

    Tween& SetEase(Ease ease);
    /// `loops` cycles in all (-1: endless). Yoyo plays every second cycle backwards.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    /// Called after every update with the eased progress.
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);

    /// Stops the tween; with complete, it jumps to its end and runs its completion first.
    void Kill(bool complete = false);
    /// Started (or waiting on its delay) and neither finished nor killed.
    bool IsPlaying() const;
    explicit operator bool() const { return state_ != nullptr; }

  private:
    std::shared_ptr<TweenState> state_;
};

class TweenManager : public SceneSystem {
  public:
    /// Eases a float from `from` to `to` over `duration`, handing each value to `set`.
    Tween Float(float from, float to, float duration, std::function<void(float)> set,
                SceneObject* target = nullptr);
    /// Like Float, but `from` is read by `get` when the tween starts (after its delay).
    Tween FloatFrom(std::function<float()> get, float to, float duration, std::function<void(float)> set,
                    SceneObject* target = nullptr);
    Tween Vector(std::function<Vec3()> get, Vec3 to, float duration, std::function<void(Vec3)> set,
                 SceneObject* target = nullptr);

    /// Moves the object's world position to `to`.
    Tween Move(SceneObject& o, Vec3 to, float duration);
    /// Moves only the world y (the height tween).
    Tween MoveY(SceneObject& o, float y, float duration);
    Tween LocalMove(SceneObject& o, Vec3 to, float duration);
    Tween Scale(SceneObject& o, Vec3 to, float duration);

    /// Advances every tween by `dt` seconds.
    void Update(float dt);
    /// Kills every tween tied to `o`.
    void KillTweensOf(const SceneObject& o, bool complete = false);
    size_t ActiveCount() const { return tweens_.size(); }

    void AfterTimers(float dt) override { Update(dt); }

  private:
    Tween Add(std::shared_ptr<TweenState> s);
    std::vector<std::shared_ptr<TweenState>> tweens_;
    std::vector<std::shared_ptr<TweenState>> adding_;
    bool updating_ = false;
};

/// The tweens of `scene`, which owns them and runs them every frame.
TweenManager& Tweens(Scene& scene);

}  // namespace engine::tween
