#pragma once
// The audio manager's editor set-up, made from the content's clip list (content/audio/audio.json):
// a "MusicGroup" child holding the looping music player with the first music clip, a
// "SourceGroup" child as the parent of one-shot sounds, and the two clip lists.
// Call it before the launcher initialises the managers.
#include <string>

namespace engine {
class AudioDevice;
}
class AudioManager;

class AudioSetup {
  public:
    /// Loads the clips of `audioFolder` through `device` and sets `manager`'s editor values.
    static void Build(AudioManager& manager, engine::AudioDevice& device, const std::string& audioFolder);
};
