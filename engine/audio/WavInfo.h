#pragma once
// Reads the header of a PCM WAV file: enough to know a clip's length without decoding it, which
// is what keeps a silent run timed like a run with sound.
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct WavInfo {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    uint64_t frames = 0;  ///< sample frames in the data chunk (clipped to what the file holds)
    /// The bytes of samples the header promises, and those the file holds (fewer when the header
    /// lies about the length or the file was cut short).
    uint64_t declaredDataBytes = 0, dataBytes = 0;

    /// Length in seconds.
    double Seconds() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0; }

    /// Reads the header of `path`. Returns nothing, with the reason in `error`, when the file is
    /// missing or not a RIFF/WAVE file with a "fmt " and a "data" chunk.
    static std::optional<WavInfo> Read(const std::string& path, std::string* error = nullptr);
    /// The same for WAV bytes already in memory.
    static std::optional<WavInfo> Parse(const std::string& bytes, std::string* error = nullptr);
};

}  // namespace engine
