#pragma once
// The clips of a content folder, listed in its manifest audio.json:
//   {"music":  [{"name": "IslandBreeze", "file": "music_island_breeze.wav"}],
//    "sounds": [{"name": "Chop", "file": "sfx_chop.wav"}, ...]}
// Files are relative to the folder. An entry whose file cannot be loaded is logged and left out.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioDevice;

struct AudioLibrary {
    std::vector<AudioClipPtr> music;
    std::vector<AudioClipPtr> sounds;

    /// Loads `folder`/audio.json and its clips through `device`. A missing or malformed manifest
    /// logs one error and gives an empty library.
    static AudioLibrary Load(AudioDevice& device, const std::string& folder);
};

}  // namespace engine
