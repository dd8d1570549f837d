#pragma once
// A sound by name: where it came from, how long it lasts and, on a device with sound, its decoded
// samples. Clips are shared (std::shared_ptr) by the lists that name them and the players that
// play them; the device's output stays open while any clip of it lives.
#include <memory>
#include <string>

namespace engine {

class AudioBackend;

class AudioClip {
  public:
    /// A clip that is only a name and a length: it plays silently (tests, and devices without sound).
    static std::shared_ptr<AudioClip> MakeSilent(std::string name, double seconds);

    AudioClip(std::string name, std::string path, double seconds, std::shared_ptr<AudioBackend> backend,
              std::shared_ptr<void> samples);

    const std::string& Name() const { return name_; }
    /// The file it was loaded from (empty for a made clip).
    const std::string& Path() const { return path_; }
    /// Length in seconds.
    double Length() const { return seconds_; }
    /// The output that plays it; none for a silent clip.
    AudioBackend* Backend() const { return backend_.get(); }
    /// The backend's own decoded data; none for a silent clip.
    void* Samples() const { return samples_.get(); }

  private:
    std::string name_;
    std::string path_;
    double seconds_ = 0;
    std::shared_ptr<AudioBackend> backend_;
    std::shared_ptr<void> samples_;  // declared after backend_: freed first
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
