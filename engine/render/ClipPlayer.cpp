/*
 * Plays one clip at a time, with `playing_` as its index in `clips` and -1 for none. Starting a
 * clip applies its first moment at once, and Tick then advances the time and applies the clip
 * against the rest pose captured beforehand.
 */
#include "engine/render/ClipPlayer.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

SceneObject& ClipPlayer::Target() const {
    return target ? *target.Get() : Owner();
}

int ClipPlayer::Find(const std::string& name) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return static_cast<int>(i);
    return -1;
}

void ClipPlayer::Created() {
    rest_ = CapturePose(Target());
    restTaken_ = true;
}

// The rest pose is taken only once, so a later activation does not mistake an animated pose for
// it.
void ClipPlayer::Activated() {
    if (!restTaken_) Created();
    if (playOnActivate && !clips.empty()) Play();
}

void ClipPlayer::Deactivated() {
    playing_ = -1;
}

void ClipPlayer::Start(int index) {
    if (!restTaken_) Created();
    playing_ = index;
    time_ = 0;
    ApplyClip(clips[index], 0, Target(), rest_);
}

// An unknown default name falls back to the first clip without an error.
void ClipPlayer::Play() {
    if (clips.empty()) return;
    int i = defaultClip.empty() ? 0 : Find(defaultClip);
    Start(i < 0 ? 0 : i);
}

void ClipPlayer::Play(const std::string& clip) {
    const int i = Find(clip);
    if (i < 0) {
        Log::Error("animation clip '" + clip + "' does not exist on " + Owner().Name());
        return;
    }
    Start(i);
}

void ClipPlayer::Stop() {
    playing_ = -1;
}

bool ClipPlayer::IsPlaying(const std::string& clip) const {
    return playing_ >= 0 && clips[playing_].name == clip;
}

void ClipPlayer::Tick(float dt) {
    if (playing_ < 0) return;
    const AnimClip& c = clips[playing_];
    time_ += dt;
    const float d = c.Duration();
    float t = time_;
    bool done = false;
    if (d > 0) {
        if (c.loop) {
            // `time_` itself keeps growing; with a length of 2, time 4.5 gives 0.5.
            t = std::fmod(t, d);
        } else if (t >= d) {
            t = d;
            done = true;
        }
    } else if (!c.loop) {
        done = true;
    }
    // Applied before stopping, so a clip that does not loop ends exactly on its last moment.
    ApplyClip(c, t, Target(), rest_);
    if (done) playing_ = -1;
}

}  // namespace engine
