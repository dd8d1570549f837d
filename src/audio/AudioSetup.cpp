/*
 * Loads the clips, builds the music and effect objects under the manager's own object and hands
 * them all to the manager. It has to run before AudioManager::Init, which finds its player through
 * musicGroup and takes that player's volume as the base level.
 */
#include "audio/AudioSetup.h"

#include "audio/AudioManager.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioPlayer.h"

void AudioSetup::Build(AudioManager& manager, engine::AudioDevice& device, const std::string& audioFolder) {
    engine::AudioLibrary library = engine::AudioLibrary::Load(device, audioFolder);

    engine::SceneObject& musicGroup = manager.Owner().CreateChild("MusicGroup");
    auto& player = musicGroup.AddComponent<engine::AudioPlayer>();
    player.loop = true;
    player.volume = 0.8f;  // the tune sits under the sounds
    // Reads the list before it is moved into the manager below.
    if (!library.music.empty()) player.clip = library.music.front();

    engine::SceneObject& sourceGroup = manager.Owner().CreateChild("SourceGroup");

    manager.musicGroup.Reset(&musicGroup);
    manager.sourceGroup.Reset(&sourceGroup);
    manager.musicClips = std::move(library.music);
    manager.sourceClips = std::move(library.sounds);
}
