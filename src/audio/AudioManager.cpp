/*
 * Keeps one lasting player for the music and gives each effect a throwaway object, which a
 * repeating timer destroys once it falls silent. A cue goes through the repeat limit of PlayCue to
 * PlaySource, which finds the clip by name and applies the effects volume. Until Init has found
 * the music player, volume changes are only stored.
 */
#include "audio/AudioManager.h"

#include "audio/SoundCue.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"

namespace {

// Null entries are skipped, and the first of two clips with the same name wins.
engine::AudioClipPtr FindClip(const std::vector<engine::AudioClipPtr>& clips, const std::string& name) {
    for (const engine::AudioClipPtr& clip : clips)
        if (clip && clip->Name() == name) return clip;
    return nullptr;
}

}  // namespace

void AudioManager::Init() {
    music.Reset(musicGroup ? musicGroup->GetComponent<engine::AudioPlayer>() : nullptr);
    if (!music) engine::Log::Error("AudioManager: musicGroup has no audio player; the music stays silent");
    // Volumes set before Init had no player to reach, so the stored pair is applied again now.
    SetVolumes(musicVolume_, effectsVolume_);
    sourceUpdateDB.Dispose();
    sourceUpdateDB =
        GetScene().Interval(static_cast<double>(sourceUpdateInterval)).Subscribe([this](const int64_t&) {
            CleanFinishedSources();
        });
    // There is one scene for the whole run, so the manager outlives every change of view as it is.
    // Every button of every window sounds when pressed, without code per window.
    engine::Button::SetClickCue([] { SoundCue::Play(SoundCue::kButton); });
}

void AudioManager::Destroyed() {
    sourceUpdateDB.Dispose();
    // The click cue is held by the Button class, not by this manager, so it would outlast it.
    engine::Button::SetClickCue(nullptr);
}

void AudioManager::SwitchMusic(bool isOn) {
    if (isOn)
        RestoreMusic();
    else
        StopMusic();
}

void AudioManager::RestoreMusic() {
    if (engine::AudioPlayer* player = music.Get()) player->Play();
}

void AudioManager::StopMusic() {
    if (engine::AudioPlayer* player = music.Get()) player->Stop();
}

void AudioManager::PlayMusic(const std::string& clipName) {
    engine::AudioClipPtr clip = FindClip(musicClips, clipName);
    if (!clip) {
        engine::Log::Error("背景音乐列表中不存在此名称音乐: " + clipName);
        return;
    }
    engine::AudioPlayer* player = music.Get();
    if (!player) return;
    player->clip = std::move(clip);
    player->Play();
}

void AudioManager::PlaySource(const std::string& clipName) {
    engine::AudioClipPtr clip = FindClip(sourceClips, clipName);
    if (!clip) {
        engine::Log::Error("音源列表中不存在此名称音源: " + clipName);
        return;
    }
    engine::SceneObject* group = sourceGroup.Get();
    if (!group) {
        // Without its group the object would never be cleaned up: better to stay quiet.
        engine::Log::Error("AudioManager: no sourceGroup; sound not played: " + clipName);
        return;
    }
    engine::SceneObject& object = group->CreateChild(clipName);
    auto& player = object.AddComponent<engine::AudioPlayer>();
    player.clip = std::move(clip);
    player.volume = effectsVolume_;
    player.Play();
}

void AudioManager::PlayCue(const std::string& clipName) {
    const double now = GetScene().time().time;
    auto it = cueStarted_.find(clipName);
    // With a gap of 0.08, a cue started at 10.00 is skipped at 10.05 and plays at 10.09. The last
    // test lets a cue through when scene time lies before the recorded start; otherwise it would
    // stay mute until the clock caught up.
    if (it != cueStarted_.end() && now - it->second < cueGap && now >= it->second) return;
    cueStarted_[clipName] = now;
    PlaySource(clipName);
}

void AudioManager::SetVolumes(float musicVolume, float effectsVolume) {
    // NaN fails the first comparison and becomes 0.
    auto clamp = [](float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; };
    musicVolume_ = clamp(musicVolume);
    effectsVolume_ = clamp(effectsVolume);
    if (engine::AudioPlayer* player = music.Get()) {
        // Read once, before any scaling: a level of 0.5 at volume 0.4 plays at 0.2, and volume 1
        // brings back 0.5. Reading it each time would shrink it further with every call.
        if (musicLevel_ < 0.0f) musicLevel_ = player->volume;
        player->SetVolume(musicLevel_ * musicVolume_);
    }
}

void AudioManager::CleanFinishedSources() {
    engine::SceneObject* group = sourceGroup.Get();
    if (!group || group->ChildCount() == 0) return;
    // Only the players below the group: the group's own object is never a one-shot sound.
    std::vector<engine::AudioPlayer*> players;
    for (const auto& child : group->Children())
        for (engine::AudioPlayer* p : child->GetComponentsInChildren<engine::AudioPlayer>(true))
            players.push_back(p);
    // The pending test keeps an object with several silent players from being destroyed twice.
    for (engine::AudioPlayer* p : players)
        if (!p->IsPlaying() && !p->Owner().IsDestroyPending()) p->Owner().Destroy();
}
