/*
 * Checks that WavInfo gets the channels, rate and frame count from WAV bytes, and gives a reason
 * when it cannot. Most inputs are tables of files put together from chunks, each with a label that
 * is printed on failure. Parse works on bytes in memory and Read on a path, and the last test
 * holds the two to the same results and messages.
 */
#include <gtest/gtest.h>

#include "WavBytes.h"
#include "engine/audio/WavInfo.h"

using engine::WavInfo;
using namespace wavtest;

namespace {

struct Readable {
    const char* what;
    std::string bytes;
    int channels;
    int rate;
    uint64_t frames;
};

struct Broken {
    const char* what;
    std::string bytes;
    const char* reason;
};

// The declared size of 3 leaves out the pad byte that RIFF puts after an odd-sized chunk. A parser
// that did not skip it would look for the next chunk one byte too early.
std::string OddListChunk() {
    std::string s = "LIST";
    Put32(s, 3);
    return s + "abc" + std::string(1, '\0');  // three bytes plus the pad byte
}

}  // namespace

TEST(WavInfo, ReadsTheLengthOfPcmFiles) {
    Format stereo;
    stereo.channels = 2;
    stereo.rate = 44100;
    Format floats;
    floats.encoding = 3;
    floats.bits = 32;
    // Frames are data bytes divided by the bytes of one frame. For 16-bit mono, 200 bytes give 100
    // frames, and the truncated chunk gives 50 from the 100 bytes present, not 500000 from the
    // size it declares. Stereo does not double the count: 0.5 s at 44100 Hz is 22050 frames.
    const Readable cases[] = {
        {"mono 16-bit", Wav(1.5), 1, 22050, 33075},
        {"stereo 44.1 kHz", Wav(0.5, stereo), 2, 44100, 22050},
        {"32-bit float", Wav(0.25, floats), 1, 22050, 5512},
        {"an odd-sized chunk before the data is padded",
         Riff(FmtChunk({}) + OddListChunk() + DataChunk(200, 200)), 1, 22050, 100},
        {"a truncated data chunk counts what the file holds", Riff(FmtChunk({}) + DataChunk(1000000, 100)), 1,
         22050, 50},
    };
    for (const auto& c : cases) {
        std::string error;
        auto info = WavInfo::Parse(c.bytes, &error);
        // Stops here on failure, since the lines below dereference the result.
        ASSERT_TRUE(info) << c.what << ": " << error;
        EXPECT_EQ(info->channels, c.channels) << c.what;
        EXPECT_EQ(info->sampleRate, c.rate) << c.what;
        EXPECT_EQ(info->frames, c.frames) << c.what;
        EXPECT_DOUBLE_EQ(info->Seconds(), static_cast<double>(c.frames) / c.rate) << c.what;
    }
}

TEST(WavInfo, RejectsWhatItCannotTime) {
    Format adpcm;
    adpcm.encoding = 2;
    Format noChannels;
    noChannels.channels = 0;
    std::string hugeChunk = "JUNK";
    // The largest 32-bit size: adding it to a position in 32-bit arithmetic would wrap round and
    // point back into the file. The expected outcome is that the search ends without finding a
    // data chunk.
    Put32(hugeChunk, 0xFFFFFFFFu);
    const Broken cases[] = {
        {"empty", "", "not a RIFF/WAVE file"},
        {"another RIFF kind", "RIFF\x04\0\0\0AVI ", "not a RIFF/WAVE file"},
        {"no format chunk", Riff(DataChunk(10, 10)), "no format chunk"},
        {"no data chunk", Riff(FmtChunk({})), "no data chunk"},
        {"a chunk size past the end", Riff(FmtChunk({}) + hugeChunk), "no data chunk"},
        {"compressed samples", Riff(FmtChunk(adpcm) + DataChunk(10, 10)), "unsupported WAV encoding 2"},
        {"no channels", Riff(FmtChunk(noChannels) + DataChunk(10, 10)), "no channels"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(WavInfo::Parse(c.bytes, &error)) << c.what;
        // Only part of the message is compared, so its wording may grow around the reason.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

TEST(WavInfo, ReadsFilesAndNamesAMissingOne) {
    Folder dir;
    WriteFile(dir.Path() / "one.wav", Wav(2.0));
    auto info = WavInfo::Read((dir.Path() / "one.wav").string());
    ASSERT_TRUE(info);
    EXPECT_DOUBLE_EQ(info->Seconds(), 2.0);

    std::string error;
    EXPECT_FALSE(WavInfo::Read((dir.Path() / "none.wav").string(), &error));
    EXPECT_EQ(error, "cannot open the file");
}

// A file is read only as far as its chunks before the samples; what it tells is what the whole
// bytes tell, also when those chunks reach past the first bytes read.
TEST(WavInfo, ReadingAFileTellsWhatItsWholeBytesTell) {
    std::string bigList = "LIST";
    // The size is even, so no pad byte is needed after the 300000 bytes.
    Put32(bigList, 300000);
    bigList.append(300000, 'x');
    std::string hugeChunk = "JUNK";
    Put32(hugeChunk, 0xFFFFFFFFu);
    const std::pair<const char*, std::string> cases[] = {
        {"ten seconds of samples", Wav(10.0)},
        {"a large chunk before the format", Riff(bigList + FmtChunk({}) + DataChunk(4000, 4000))},
        {"a large chunk between the format and the data",
         Riff(FmtChunk({}) + bigList + DataChunk(4000, 4000))},
        {"a data chunk cut short", Riff(FmtChunk({}) + DataChunk(1000000, 100000))},
        {"a chunk size past the end", Riff(FmtChunk({}) + hugeChunk)},
        {"too short to be a WAV file", "RIFF"},
    };
    Folder dir;
    for (const auto& [what, bytes] : cases) {
        const auto path = dir.Path() / "clip.wav";
        // The same path is used for every case. Opening the stream for output empties the file
        // first, so nothing of a longer earlier case remains behind a shorter one.
        WriteFile(path, bytes);
        std::string readError, parseError;
        const auto read = WavInfo::Read(path.string(), &readError);
        const auto parsed = WavInfo::Parse(bytes, &parseError);
        ASSERT_EQ(read.has_value(), parsed.has_value()) << what << ": " << readError;
        // This holds for successes too, where both strings have to be equal as well.
        EXPECT_EQ(readError, parseError) << what;
        // When both have failed there are no fields to read, and the equal messages complete the
        // check.
        if (!read) continue;
        EXPECT_EQ(read->frames, parsed->frames) << what;
        EXPECT_EQ(read->channels, parsed->channels) << what;
        EXPECT_EQ(read->sampleRate, parsed->sampleRate) << what;
    }
}
