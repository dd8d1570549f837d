#include "audio/SoundCue.h"

#include "audio/AudioManager.h"
#include "framework/GameLanuncher.h"

void SoundCue::Play(const char* clip) {
    GameLanuncher* launcher = GameLanuncher::Ins;
    if (!launcher) return;
    auto it = launcher->allManagers.find(std::string(AudioManager::kClassName));
    if (it == launcher->allManagers.end()) return;
    if (auto* audio = dynamic_cast<AudioManager*>(it->second.Get())) audio->PlayCue(clip);
}
