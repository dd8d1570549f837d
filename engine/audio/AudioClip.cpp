/*
 * Builds clips; the backend and samples may be null, and a length that is negative or not a number
 * is stored as 0.
 */
#include "engine/audio/AudioClip.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::string path, double seconds,
                     std::shared_ptr<AudioBackend> backend, std::shared_ptr<void> samples)
    : name_(std::move(name)),
      path_(std::move(path)),
      seconds_(seconds > 0 ? seconds : 0),
      backend_(std::move(backend)),
      samples_(std::move(samples)) {}

// Without a backend, a player gets no voice.
std::shared_ptr<AudioClip> AudioClip::MakeSilent(std::string name, double seconds) {
    return std::make_shared<AudioClip>(std::move(name), std::string(), seconds, nullptr, nullptr);
}

}  // namespace engine
