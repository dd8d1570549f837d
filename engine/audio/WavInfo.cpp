#include "engine/audio/WavInfo.h"

#include <algorithm>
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

namespace {

/// Reads the chunks of a WAV file of `total` bytes from its first bytes `b`; sets `needMore` when
/// a chunk header or the format lies past them.
std::optional<WavInfo> ParseHead(const std::string& b, uint64_t total, bool& needMore, std::string* error) {
    needMore = false;
    if (total < 12 || b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
        return Fail(error, "not a RIFF/WAVE file");
    bool haveFormat = false, haveData = false;
    uint16_t encoding = 0, blockAlign = 0;
    WavInfo info;
    uint64_t dataBytes = 0;
    uint64_t at = 12;
    while (at + 8 <= total) {
        if (at + 8 > b.size()) {
            needMore = true;
            return std::nullopt;
        }
        const std::string id = b.substr(at, 4);
        const uint64_t size = U32(b, at + 4);
        const uint64_t body = at + 8;
        const uint64_t available = total - body;
        if (id == "fmt ") {
            if (size < 16 || available < 16) return Fail(error, "the format chunk is too short");
            if (body + 16 > b.size()) {
                needMore = true;
                return std::nullopt;
            }
            encoding = U16(b, body);
            info.channels = U16(b, body + 2);
            info.sampleRate = static_cast<int>(U32(b, body + 4));
            blockAlign = U16(b, body + 12);
            info.bitsPerSample = U16(b, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            // A truncated file still plays what it holds.
            dataBytes = size < available ? size : available;
            info.declaredDataBytes = size;
            haveData = true;
        }
        if (haveFormat && haveData) break;
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!haveFormat) return Fail(error, "no format chunk");
    if (!haveData) return Fail(error, "no data chunk");
    // PCM, float and their extensible form have fixed-size frames; compressed encodings do not.
    if (encoding != 1 && encoding != 3 && encoding != 0xFFFE)
        return Fail(error, "unsupported WAV encoding " + std::to_string(encoding));
    if (info.channels <= 0 || info.sampleRate <= 0 || blockAlign == 0)
        return Fail(error, "the format chunk has no channels, rate or frame size");
    info.frames = dataBytes / blockAlign;
    info.dataBytes = dataBytes;
    return info;
}

/// The chunks before the samples are small: this much of a file is read for them first.
constexpr std::streamoff kHeadBytes = 64 * 1024;

}  // namespace

std::optional<WavInfo> WavInfo::Parse(const std::string& b, std::string* error) {
    bool needMore = false;
    return ParseHead(b, b.size(), needMore, error);
}

std::optional<WavInfo> WavInfo::Read(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return Fail(error, "cannot open the file");
    // The samples (megabytes for the music) are not read: only the chunks before them.
    const std::streamoff size = in.tellg();
    if (size > 0) {
        std::string head(static_cast<size_t>(std::min(size, kHeadBytes)), '\0');
        in.seekg(0);
        if (in.read(head.data(), static_cast<std::streamsize>(head.size()))) {
            bool needMore = false;
            std::optional<WavInfo> info = ParseHead(head, static_cast<uint64_t>(size), needMore, error);
            if (!needMore) return info;
        }
    }
    in.clear();
    in.seekg(0);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return Parse(bytes.str(), error);
}

}  // namespace engine
