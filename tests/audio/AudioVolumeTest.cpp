// The player's music and effects volumes: the music's scales the tune's own level and reaches a
// playing tune at once; the effects' sets the level of every sound started after.
#include <gtest/gtest.h>

#include <map>

#include "audio/AudioManager.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Scene.h"

namespace {

/// Remembers the level of every voice, as a mixer would apply it.
class LevelBackend : public engine::AudioBackend {
  public:
    uint64_t Play(const engine::AudioClip& clip, bool loop, float volume) override {
        levels[++serial] = volume;
        names[serial] = clip.Name();
        return serial;
    }
    void Stop(uint64_t voice) override { levels.erase(voice); }
    void SetVolume(uint64_t voice, float volume) override {
        if (levels.count(voice)) levels[voice] = volume;
    }
    float LevelOf(const std::string& name) const {
        for (auto& [voice, level] : levels)
            if (names.at(voice) == name) return level;
        return -1.0f;
    }
    std::map<uint64_t, float> levels;
    std::map<uint64_t, std::string> names;
    uint64_t serial = 0;
};

class AudioVolume : public ::testing::Test {
  protected:
    AudioVolume() {
        auto& musicGroup = managerObject.CreateChild("MusicGroup");
        auto& player = musicGroup.AddComponent<engine::AudioPlayer>();
        player.loop = true;
        player.volume = 0.8f;  // the tune's own level under the sounds
        player.clip = Clip("Tune", 30.0);
        manager.musicGroup.Reset(&musicGroup);
        manager.sourceGroup.Reset(&managerObject.CreateChild("SourceGroup"));
        manager.sourceClips = {Clip("Chop", 0.4)};
    }
    engine::AudioClipPtr Clip(const std::string& name, double seconds) {
        return std::make_shared<engine::AudioClip>(name, "", seconds, backend, nullptr);
    }

    std::shared_ptr<LevelBackend> backend = std::make_shared<LevelBackend>();
    engine::Scene scene;
    engine::SceneObject& managerObject = scene.CreateObject("AudioManager");
    AudioManager& manager = managerObject.AddComponent<AudioManager>();
};

}  // namespace

TEST_F(AudioVolume, VolumesSetBeforeInitApplyToTheMusicAndTheSounds) {
    manager.SetVolumes(0.5f, 0.25f);  // as the scene set-up does, from the preferences
    manager.Init();
    manager.SwitchMusic(true);
    manager.PlaySource("Chop");
    EXPECT_FLOAT_EQ(backend->LevelOf("Tune"), 0.4f);
    EXPECT_FLOAT_EQ(backend->LevelOf("Chop"), 0.25f);
}

TEST_F(AudioVolume, APlayingTuneChangesAtOnceAndTheLevelIsNeverCompounded) {
    manager.Init();
    manager.SwitchMusic(true);
    EXPECT_FLOAT_EQ(backend->LevelOf("Tune"), 0.8f);
    manager.SetVolumes(0.5f, 1.0f);
    EXPECT_FLOAT_EQ(backend->LevelOf("Tune"), 0.4f);
    manager.SetVolumes(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(backend->LevelOf("Tune"), 0.8f) << "back to the tune's own level, not 0.4";
    manager.SetVolumes(0.0f, 1.0f);
    EXPECT_FLOAT_EQ(backend->LevelOf("Tune"), 0.0f);
    // Out of range is held to 0..1.
    manager.SetVolumes(3.0f, -1.0f);
    EXPECT_FLOAT_EQ(manager.MusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(manager.EffectsVolume(), 0.0f);
    manager.PlaySource("Chop");
    EXPECT_FLOAT_EQ(backend->LevelOf("Chop"), 0.0f);
}
