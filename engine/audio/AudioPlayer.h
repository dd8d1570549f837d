#pragma once
// A component that plays one clip: the music player of the music group, or a one-shot sound on its
// own object. Whether it is playing is decided on the scene clock (from Play until the clip's length
// has passed, forever when looping, until Stop), so a silent run behaves exactly like one with sound.
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioPlayer : public Component {
  public:
    AudioClipPtr clip;
    /// Loops the clip until stopped (music).
    bool loop = false;
    /// 0 to 1, applied when playing starts.
    float volume = 1.0f;

    /// Plays the clip from its start; restarts it when it is already playing. Without a clip nothing plays.
    void Play();
    /// Stops playing; nothing happens when it is not playing.
    void Stop();
    /// Sets `volume` (clamped to 0 to 1); a voice that is sounding changes at once.
    void SetVolume(float v);
    /// True from Play until the clip has run its length on the scene clock (always while looping),
    /// or until Stop, deactivation or destruction.
    bool IsPlaying() const;
    /// Seconds since playing started (0 when not playing).
    double PlayingTime() const;

  protected:
    /// A player that goes inactive stops, like a switched-off speaker.
    void Deactivated() override { Stop(); }
    void Destroyed() override { Stop(); }

  private:
    double Now() const;

    bool playing_ = false;
    bool looping_ = false;
    double startedAt_ = 0;
    double length_ = 0;
    AudioClipPtr playingClip_;  // keeps the samples alive while its voice sounds
    uint64_t voice_ = 0;
};

}  // namespace engine
