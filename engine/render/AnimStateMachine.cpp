/*
 * Keeps one current state and its running time, and poses the target from that state's clip on
 * each tick. Play and SetInteger (through CheckConditions) both switch states by way of Enter,
 * which restarts the time. The rest pose is captured once, before any clip is applied, and shared
 * by all states.
 */
#include "engine/render/AnimStateMachine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

SceneObject& AnimStateMachine::Target() const {
    return target ? *target.Get() : Owner();
}

int AnimStateMachine::Find(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].clip.name == name) return static_cast<int>(i);
    return -1;
}

void AnimStateMachine::Created() {
    rest_ = CapturePose(Target());
    restTaken_ = true;
}

// A later activation finds current_ already set and carries on with that state. An unknown default
// falls back to the first state.
void AnimStateMachine::Activated() {
    if (!restTaken_) Created();
    if (current_ < 0 && !states.empty()) {
        int i = defaultState.empty() ? 0 : Find(defaultState);
        Enter(i < 0 ? 0 : i);
    }
}

// Applies at once, so the new state shows without waiting for the next Tick.
void AnimStateMachine::Enter(int index) {
    current_ = index;
    time_ = 0;
    Apply();
}

void AnimStateMachine::Play(const std::string& state) {
    const int i = Find(state);
    if (i < 0) {
        Log::Error("animation state '" + state + "' does not exist on " + Owner().Name());
        return;
    }
    if (i == current_) return;
    Enter(i);
}

void AnimStateMachine::SetInteger(const std::string& name, int value) {
    auto it = parameters.find(name);
    // Only a stored equal value is skipped: setting a new parameter to 0 still checks the
    // conditions.
    if (it != parameters.end() && it->second == value) return;
    parameters[name] = value;
    CheckConditions();
}

int AnimStateMachine::GetInteger(const std::string& name) const {
    auto it = parameters.find(name);
    return it == parameters.end() ? 0 : it->second;
}

// The first match in list order wins, and if it is already current it keeps running. Parameters
// never set count as 0.
void AnimStateMachine::CheckConditions() {
    for (size_t i = 0; i < states.size(); ++i) {
        const State& s = states[i];
        if (s.when.empty()) continue;
        bool all = true;
        for (auto& [param, v] : s.when) all = all && GetInteger(param) == v;
        if (all) {
            if (static_cast<int>(i) != current_) Enter(static_cast<int>(i));
            return;
        }
    }
}

bool AnimStateMachine::StateFinished() const {
    if (current_ < 0) return true;
    const AnimClip& c = states[current_].clip;
    return !c.loop && time_ >= c.Duration();
}

void AnimStateMachine::Apply() {
    if (current_ < 0) return;
    const AnimClip& c = states[current_].clip;
    float t = time_;
    const float d = c.Duration();
    // time_ itself is never wrapped, which lets StateFinished compare it with the duration; at 1.2
    // s a looping 0.5 s clip is posed at 0.2 s.
    if (d > 0) t = c.loop ? std::fmod(t, d) : std::min(t, d);
    ApplyClip(c, t, Target(), rest_);
}

void AnimStateMachine::Tick(float dt) {
    if (current_ < 0) return;
    time_ += dt * speed;
    Apply();
}

}  // namespace engine
