#pragma once
// Plays named clips on its object (or a target): the default clip at each activation when
// `playOnActivate`, any clip by name on request.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/AnimClip.h"

namespace engine {

class ClipPlayer : public Component {
  public:
    std::vector<AnimClip> clips;
    std::string defaultClip;  ///< empty: the first clip
    bool playOnActivate = true;
    Ref<SceneObject> target;

    /// Plays the default clip from its start.
    void Play();
    /// Plays the named clip from its start; an unknown name logs an error and plays nothing.
    void Play(const std::string& clip);
    /// Stops where it is (the object keeps the values of that moment).
    void Stop();
    bool IsPlaying() const { return playing_ >= 0; }
    bool IsPlaying(const std::string& clip) const;
    bool HasClip(const std::string& clip) const { return Find(clip) >= 0; }

  protected:
    void Created() override;
    void Activated() override;
    void Deactivated() override;
    void Tick(float dt) override;

  private:
    int Find(const std::string& name) const;
    SceneObject& Target() const;
    void Start(int index);

    int playing_ = -1;
    float time_ = 0;
    ClipPose rest_;
    bool restTaken_ = false;
};

}  // namespace engine
