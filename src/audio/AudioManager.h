#pragma once
// The scene manager of music and one-shot sounds. The music player sits on `musicGroup`; every
// one-shot sound gets an object of its own under `sourceGroup`, and a clean-up every
// `sourceUpdateInterval` seconds destroys the ones that have finished, in one batch.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/rx/Subscription.h"
#include "framework/ManagerBase.h"

class AudioManager : public ManagerBase {
  public:
    TW_CLASS_NAME(AudioManager)

    // Editor values (see AudioSetup for the game's own).
    int sourceUpdateInterval = 3;
    engine::Ref<engine::SceneObject> musicGroup;
    engine::Ref<engine::SceneObject> sourceGroup;
    std::vector<engine::AudioClipPtr> musicClips;
    std::vector<engine::AudioClipPtr> sourceClips;
    engine::Ref<engine::AudioPlayer> music;

    /// Takes the music player of `musicGroup`, starts the periodic clean-up of finished sounds and
    /// gives every button its press sound.
    void Init() override;
    void OnAwake() override {}
    void OnStart() override {}

    /// Plays the music when `isOn`, stops it otherwise (the saved music setting, the settings window).
    void SwitchMusic(bool isOn);
    /// Plays the music.
    void RestoreMusic();
    /// Stops the music.
    void StopMusic();
    /// Makes the music clip named `clipName` (exact, case-sensitive) the music and plays it from the start.
    void PlayMusic(const std::string& clipName);
    /// Plays the sound clip named `clipName` once, on a new object of that name under `sourceGroup`.
    void PlaySource(const std::string& clipName);
    /// Plays a sound of a game moment (SoundCue): like PlaySource, but a clip already started
    /// less than `cueGap` seconds ago is not started again, so ten drops picked up at once make
    /// one pop, not a roar.
    void PlayCue(const std::string& clipName);

    /// Shortest time between two starts of one clip through PlayCue (editor).
    double cueGap = 0.08;

    /// The player's volumes, 0 to 1: the music's scales the music player's own level (set by
    /// AudioSetup) and changes the playing tune at once; the effects' applies to sounds started after.
    void SetVolumes(float musicVolume, float effectsVolume);
    float MusicVolume() const { return musicVolume_; }
    float EffectsVolume() const { return effectsVolume_; }

  protected:
    void Destroyed() override;

  private:
    void CleanFinishedSources();

    engine::rx::Subscription sourceUpdateDB;
    std::map<std::string, double> cueStarted_;  // clip -> scene time of its last cue
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    float musicLevel_ = -1.0f;  // the music player's own level, taken at the first volume change
};
