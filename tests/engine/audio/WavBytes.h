/*
 * Builds WAV files in memory from separate chunks and writes them into temporary folders. Wav
 * gives a well-formed file in one call, while FmtChunk, DataChunk and Riff can be joined by hand
 * to make odd or damaged ones.
 */
#pragma once
// Makes small WAV files for the audio tests.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace wavtest {

// WAV numbers are little-endian, so the lowest byte goes first: 0x01020304 becomes 04 03 02 01,
// whatever the byte order of the host.
inline void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
inline void Put16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}

struct Format {
    uint16_t encoding = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
};

inline std::string FmtChunk(const Format& f) {
    std::string s = "fmt ";
    Put32(s, 16);
    Put16(s, f.encoding);
    Put16(s, f.channels);
    Put32(s, f.rate);
    // The bytes of one frame across all channels: 2 channels of 16 bits give 4.
    const uint16_t block = static_cast<uint16_t>(f.channels * f.bits / 8);
    Put32(s, f.rate * block);
    Put16(s, block);
    Put16(s, f.bits);
    return s;
}

// The two sizes are separate so that a test can declare more bytes than it supplies, as in a file
// cut short.
inline std::string DataChunk(uint32_t declaredBytes, uint32_t actualBytes) {
    std::string s = "data";
    Put32(s, declaredBytes);
    s.append(actualBytes, '\0');
    return s;
}

inline std::string Riff(const std::string& chunks) {
    std::string s = "RIFF";
    // The RIFF size leaves out its own 8-byte header but includes the 4 bytes of "WAVE".
    Put32(s, static_cast<uint32_t>(4 + chunks.size()));
    return s + "WAVE" + chunks;
}

/// A silent PCM file of `seconds` at `f`.
inline std::string Wav(double seconds, const Format& f = {}) {
    // The cast drops a partial frame before the frame size is applied, so 0.25 s at 22050 Hz gives
    // 5512 frames, not 5512.5.
    const uint32_t bytes = static_cast<uint32_t>(seconds * f.rate) * f.channels * (f.bits / 8);
    return Riff(FmtChunk(f) + DataChunk(bytes, bytes));
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

/// A fresh folder under the system's temporary directory, removed at the end.
class Folder {
  public:
    Folder() {
        static int counter = 0;
        // The process id separates test programs running at the same time, and the counter
        // separates folders within one process.
        path_ = std::filesystem::temp_directory_path() /
                ("tarnwick_audio_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::create_directories(path_);
    }
    ~Folder() {
        // With an error code remove_all reports failure without throwing a filesystem error, which
        // must not escape a destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace wavtest
