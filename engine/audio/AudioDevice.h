#pragma once
// The sound output of a run, opened once (over SDL_mixer) and kept until the end. A headless run,
// or a machine where no output can be opened, gets a silent device: clips load (their lengths are
// read from the files) and players keep time, but nothing is heard. Make one device per run.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioBackend;

class AudioDevice {
  public:
    /// A device that plays nothing (headless runs, tests).
    static std::unique_ptr<AudioDevice> Silent();
    /// Opens the sound output. When it cannot be opened, the device is silent and the log says so once.
    static std::unique_ptr<AudioDevice> Open();
    /// A device whose output is opened later, by OpenOutput (a window opens it once its first frame
    /// is on screen: opening can take a tenth of a second where no sound server answers). Clips load
    /// at once and are decoded at the open; a looping clip started before then begins at the open,
    /// a one-shot sound started before then is not heard.
    static std::unique_ptr<AudioDevice> Deferred();
    /// Opens the output of a deferred device, as Open does; nothing on a device that is open or silent.
    void OpenOutput();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// True when nothing will be heard.
    bool IsSilent() const { return backend_ == nullptr; }

    /// Loads the WAV file at `path` as the clip `name`. A missing or unreadable file logs one error
    /// naming the clip and the path, and gives none.
    AudioClipPtr LoadClip(const std::string& name, const std::string& path);

  private:
    explicit AudioDevice(std::shared_ptr<AudioBackend> backend);
    std::shared_ptr<AudioBackend> backend_;
};

}  // namespace engine
