#include "engine/audio/WavInfo.h"

#include <fstream>
#include <sstream>

namespace engine {

namespace {

uint32_t U32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

uint16_t U16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1])
                                                                         << 8);
}

std::optional<WavInfo> Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return std::nullopt;
}

}  // namespace

std::optional<WavInfo> WavInfo::Parse(const std::string& b, std::string* error) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
        return Fail(error, "not a RIFF/WAVE file");
    bool haveFormat = false, haveData = false;
    uint16_t encoding = 0, blockAlign = 0;
    WavInfo info;
    uint64_t dataBytes = 0;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string id = b.substr(at, 4);
        const uint64_t size = U32(b, at + 4);
        const size_t body = at + 8;
        const uint64_t available = b.size() - body;
        if (id == "fmt ") {
            if (size < 16 || available < 16) return Fail(error, "the format chunk is too short");
            encoding = U16(b, body);
            info.channels = U16(b, body + 2);
            info.sampleRate = static_cast<int>(U32(b, body + 4));
            blockAlign = U16(b, body + 12);
            info.bitsPerSample = U16(b, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            // A truncated file still plays what it holds.
            dataBytes = size < available ? size : available;
            haveData = true;
        }
        if (haveFormat && haveData) break;
        at = body + size + (size & 1);  // chunks are padded to even sizes
        if (at < body) break;           // size overflowed the offset
    }
    if (!haveFormat) return Fail(error, "no format chunk");
    if (!haveData) return Fail(error, "no data chunk");
    // PCM, float and their extensible form have fixed-size frames; compressed encodings do not.
    if (encoding != 1 && encoding != 3 && encoding != 0xFFFE)
        return Fail(error, "unsupported WAV encoding " + std::to_string(encoding));
    if (info.channels <= 0 || info.sampleRate <= 0 || blockAlign == 0)
        return Fail(error, "the format chunk has no channels, rate or frame size");
    info.frames = dataBytes / blockAlign;
    return info;
}

std::optional<WavInfo> WavInfo::Read(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(error, "cannot open the file");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return Parse(bytes.str(), error);
}

}  // namespace engine
