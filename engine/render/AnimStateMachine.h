#pragma once
// Named animation states with integer parameters (the game's "State"). `Play` enters a state
// (playing the current state again keeps it running); a state with conditions (`when`) is entered
// by itself when a parameter change makes all of them true.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/AnimClip.h"

namespace engine {

class AnimStateMachine : public Component {
  public:
    struct State {
        AnimClip clip;  ///< the clip's name is the state's name
        std::map<std::string, int> when;
    };
    std::vector<State> states;
    std::string defaultState;  ///< entered when the component starts; empty: the first state
    /// The animated object; none: this object.
    Ref<SceneObject> target;
    float speed = 1;

    /// Enters the state; an unknown name logs an error and changes nothing.
    void Play(const std::string& state);
    void SetInteger(const std::string& name, int value);
    /// The parameter's value, 0 when never set.
    int GetInteger(const std::string& name) const;
    const std::string& CurrentState() const { return current_ < 0 ? kNone : states[current_].clip.name; }
    bool HasState(const std::string& name) const { return Find(name) >= 0; }
    /// A state's clip has played to its end (never for a looping clip).
    bool StateFinished() const;

    std::map<std::string, int> parameters;

  protected:
    void Created() override;
    void Activated() override;
    void Tick(float dt) override;

  private:
    static inline const std::string kNone;
    int Find(const std::string& name) const;
    void Enter(int index);
    void CheckConditions();
    void Apply();
    SceneObject& Target() const;

    int current_ = -1;
    float time_ = 0;
    ClipPose rest_;
    bool restTaken_ = false;
};

}  // namespace engine
