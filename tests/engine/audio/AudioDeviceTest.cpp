#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "WavBytes.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

using namespace engine;
using namespace wavtest;

namespace {

/// Sets SDL's audio driver for one test and puts the old value back.
class AudioDriverOverride {
  public:
    // The old value is copied into a string because setenv may invalidate the pointer that getenv
    // returned.
    explicit AudioDriverOverride(const char* driver) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriverOverride() {
        // An unset variable is kept apart from an empty one: with no old value the variable is
        // removed, not set to an empty string.
        if (old_)
            setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }

  private:
    std::optional<std::string> old_;
};

const std::string kShippedAudio = std::string(TARNWICK_SOURCE_DIR) + "/content/audio";

}  // namespace

TEST(AudioDevice, SilentDeviceLoadsClipsWithTheirLengths) {
    Folder dir;
    WriteFile(dir.Path() / "chop.wav", Wav(0.3));
    auto device = AudioDevice::Silent();
    EXPECT_TRUE(device->IsSilent());
    AudioClipPtr clip = device->LoadClip("Chop", (dir.Path() / "chop.wav").string());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "Chop");
    // One frame at 22050 Hz lasts about 0.000045 s, so the tolerance leaves room for about two
    // frames of rounding when 0.3 s becomes a whole number of frames.
    EXPECT_NEAR(clip->Length(), 0.3, 1e-4);
    // A clip from a silent device has no backend, which is how the tests tell it from one that can
    // reach a mixer.
    EXPECT_EQ(clip->Backend(), nullptr);
}

TEST(AudioDevice, AMissingOrBrokenFileIsLoggedAndGivesNoClip) {
    Folder dir;
    WriteFile(dir.Path() / "broken.wav", "not a wav at all");
    auto device = AudioDevice::Silent();
    for (const char* file : {"none.wav", "broken.wav"}) {
        // Made anew in each pass, so the count covers this file's load alone.
        LogCapture log;
        const std::string path = (dir.Path() / file).string();
        EXPECT_FALSE(device->LoadClip("Thing", path)) << file;
        EXPECT_EQ(log.Count(LogLevel::Error, "\"Thing\" from " + path), 1) << file;
    }
}

TEST(AudioDevice, WithoutAnOutputTheGameRunsSilentlyAndSaysSoOnce) {
    AudioDriverOverride driver("no-such-driver");
    LogCapture log;
    auto device = AudioDevice::Open();
    EXPECT_TRUE(device->IsSilent());
    EXPECT_EQ(log.Count("the game runs silently"), 1);
    // The fallback to silence has to be logged below error level, so the message is counted
    // without naming a level and the errors are counted separately.
    EXPECT_EQ(log.ErrorCount(), 0) << "a machine without sound is no error";
}

// SDL's dummy driver opens a real mixer without sound hardware, so the mixer path runs here too.
TEST(AudioDevice, MixerOutputPlaysAndStopsClipsOnTheSameClock) {
    AudioDriverOverride driver("dummy");
    auto device = AudioDevice::Open();
    if (device->IsSilent()) GTEST_SKIP() << "SDL has no dummy audio driver here";
    AudioLibrary library = AudioLibrary::Load(*device, kShippedAudio);
    // These stop the test on an empty list, because the front() calls below are undefined on an
    // empty vector.
    ASSERT_FALSE(library.music.empty());
    ASSERT_FALSE(library.sounds.empty());
    EXPECT_NE(library.sounds.front()->Backend(), nullptr);
    EXPECT_NE(library.sounds.front()->Samples(), nullptr);
    {
        // Past the channels the mixer opens with, every sound still gets one of its own.
        AudioBackend* backend = library.sounds.front()->Backend();
        // Play answers 0 when it starts nothing, so a nonzero handle on each of the 70 calls shows
        // that none was refused for want of a channel.
        for (int i = 0; i < 70; ++i) EXPECT_NE(backend->Play(*library.sounds.front(), false, 0.5f), 0u) << i;
    }

    Scene scene;
    auto& music = scene.CreateObject("Music").AddComponent<AudioPlayer>();
    music.clip = library.music.front();
    music.loop = true;
    music.Play();
    // More sounds at once than the mixer starts with channels for.
    std::vector<AudioPlayer*> shots;
    for (int i = 0; i < 40; ++i) {
        auto& p = scene.CreateObject("Shot").AddComponent<AudioPlayer>();
        p.clip = library.sounds.front();
        p.Play();
        shots.push_back(&p);
    }
    scene.Frame(0.25f);
    EXPECT_TRUE(music.IsPlaying());
    // That the shots are over by now rests on the shipped sounds, which LoadsTheShippedClipList
    // holds under 2 s. The music is still playing because it loops.
    for (int i = 0; i < 8; ++i) scene.Frame(0.25f);  // 2.25 s: past every sound's end
    for (AudioPlayer* p : shots) EXPECT_FALSE(p->IsPlaying());
    EXPECT_TRUE(music.IsPlaying());
    music.Stop();
    EXPECT_FALSE(music.IsPlaying());
    // The clips outlive the device object: the output closes when the last of them goes.
    device.reset();
    music.clip = library.music.front();
    music.Play();
    EXPECT_TRUE(music.IsPlaying());
}

// A window opens its output after the first frame: clips loaded before then play from the open on.
TEST(AudioDevice, DeferredOutputStartsWaitingMusicAtTheOpenAndDropsEarlierSounds) {
    AudioDriverOverride driver("dummy");
    // The driver is probed with a device that is opened and dropped at once. The deferred device
    // cannot answer this, since it reports that it is not silent until its own open has failed.
    if (AudioDevice::Open()->IsSilent()) GTEST_SKIP() << "SDL has no dummy audio driver here";
    auto device = AudioDevice::Deferred();
    EXPECT_FALSE(device->IsSilent());
    AudioLibrary library = AudioLibrary::Load(*device, kShippedAudio);
    ASSERT_FALSE(library.music.empty());
    ASSERT_FALSE(library.sounds.empty());
    const AudioClipPtr sound = library.sounds.front();
    AudioBackend* backend = sound->Backend();
    ASSERT_NE(backend, nullptr);
    EXPECT_GT(sound->Length(), 0);

    Scene scene;
    auto& music = scene.CreateObject("Music").AddComponent<AudioPlayer>();
    music.clip = library.music.front();
    music.loop = true;
    music.Play();
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(backend->Play(*sound, false, 1.0f), 0u) << "a one-shot sound before the open is not heard";
    // Unlike the one-shot above, a loop asked for before the open gets a real handle, because it
    // waits to be started by the open. The handle is needed to stop it again and to compare
    // channels later.
    const uint64_t stopped = backend->Play(*sound, true, 1.0f);
    ASSERT_NE(stopped, 0u);
    backend->Stop(stopped);  // a loop stopped before the open never starts

    device->OpenOutput();
    EXPECT_FALSE(device->IsSilent());
    // Channels are given from the first free one: the music holds its channel, sounding, and the
    // stopped loop's channel is free again.
    const uint64_t first = backend->Play(*sound, false, 1.0f);
    const uint64_t second = backend->Play(*sound, false, 1.0f);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    // The low 16 bits of a handle carry the channel, and the rest may differ between two uses of
    // it. If the music held channel 0 and the stopped loop 1, first would get 1 and second 2. Had
    // the open lost the music, its channel would be the first free one and this check would fail.
    EXPECT_EQ(first & 0xFFFF, stopped & 0xFFFF);
    EXPECT_NE(second & 0xFFFF, stopped & 0xFFFF);
    scene.Frame(0.25f);
    EXPECT_TRUE(music.IsPlaying());
    music.Stop();
    // The clips loaded after the open are decoded at once, as on a device opened at the start.
    EXPECT_NE(device->LoadClip("Again", sound->Path())->Samples(), nullptr);
}

// Clips that cannot be decoded for the output when it opens (the files changed after the start)
// are named once, in one error with their number, instead of one error per clip.
TEST(AudioDevice, DeferredClipsThatCannotBeDecodedAtTheOpenAreReportedInOneLine) {
    AudioDriverOverride driver("dummy");
    if (AudioDevice::Open()->IsSilent()) GTEST_SKIP() << "SDL has no dummy audio driver here";
    Folder folder;
    auto device = AudioDevice::Deferred();
    std::vector<AudioClipPtr> clips;
    for (const char* name : {"a.wav", "b.wav", "c.wav"}) {
        WriteFile(folder.Path() / name, Wav(0.1));
        clips.push_back(device->LoadClip(name, (folder.Path() / name).string()));
        ASSERT_NE(clips.back(), nullptr);
    }
    for (const char* name : {"a.wav", "b.wav"}) WriteFile(folder.Path() / name, "not a sound any more");
    LogCapture log;
    device->OpenOutput();
    EXPECT_FALSE(device->IsSilent());
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "2 of 3 clips cannot be loaded"), 1);
}

TEST(AudioDevice, ADeferredOutputThatCannotOpenLeavesTheGameSilentAndSaysSoOnce) {
    AudioDriverOverride driver("no-such-driver");
    LogCapture log;
    auto device = AudioDevice::Deferred();
    // Loading succeeds even though the driver does not exist, because a deferred device does not
    // try the output before OpenOutput.
    AudioLibrary library = AudioLibrary::Load(*device, kShippedAudio);
    ASSERT_FALSE(library.music.empty());
    Scene scene;
    auto& music = scene.CreateObject("Music").AddComponent<AudioPlayer>();
    music.clip = library.music.front();
    music.loop = true;
    music.Play();

    // The second call checks that a failed open is not reported again: the single message counted
    // below covers both calls.
    device->OpenOutput();
    device->OpenOutput();
    EXPECT_TRUE(device->IsSilent());
    EXPECT_EQ(log.Count("the game runs silently"), 1);
    EXPECT_EQ(log.ErrorCount(), 0) << "a machine without sound is no error";
    // The players keep time on the scene clock, as in a silent run.
    scene.Frame(0.25f);
    EXPECT_TRUE(music.IsPlaying());
    // The first Play came before the failed open and this one comes after it, so both orders are
    // shown to work without an output.
    music.Stop();
    music.Play();
    EXPECT_TRUE(music.IsPlaying());
    // After the failed open the device hands out clips without a backend, just as one made by
    // Silent does.
    EXPECT_EQ(device->LoadClip("Again", library.music.front()->Path())->Backend(), nullptr);
}

TEST(AudioLibrary, LoadsTheShippedClipList) {
    auto device = AudioDevice::Silent();
    // Starts after the device is made, so that only errors from loading the list are counted.
    LogCapture log;
    AudioLibrary library = AudioLibrary::Load(*device, kShippedAudio);
    EXPECT_EQ(log.ErrorCount(), 0);
    ASSERT_EQ(library.music.size(), 1u);
    EXPECT_EQ(library.music[0]->Name(), "IslandBreeze");
    EXPECT_GE(library.music[0]->Length(), 30.0);
    EXPECT_LE(library.music[0]->Length(), 60.0);
    std::vector<std::string> names;
    for (auto& clip : library.sounds) {
        names.push_back(clip->Name());
        EXPECT_GT(clip->Length(), 0.05) << clip->Name();
        EXPECT_LT(clip->Length(), 2.0) << clip->Name() << " is a short sound";
    }
    // The comparison includes the order, so adding, removing or moving a sound in the shipped list
    // means changing this one too.
    EXPECT_EQ(names, (std::vector<std::string>{"Chop", "Fall", "PickUp", "Coins", "Unlock", "Button", "Toast",
                                               "Splash", "Rustle", "Type"}));
}

TEST(AudioLibrary, LeavesOutWhatCannotLoad) {
    Folder dir;
    WriteFile(dir.Path() / "tune.wav", Wav(2.0));
    WriteFile(dir.Path() / "chop.wav", Wav(0.2));
    // File names in the list are resolved against the folder given to Load. One entry points to a
    // file that was not written, and it stands before a good one to show that loading goes on past
    // it.
    WriteFile(dir.Path() / "audio.json", R"({"music": [{"name": "Tune", "file": "tune.wav"}],
        "sounds": [{"name": "Gone", "file": "gone.wav"}, {"name": "Chop", "file": "chop.wav"}]})");
    auto device = AudioDevice::Silent();
    LogCapture log;
    AudioLibrary library = AudioLibrary::Load(*device, dir.Path().string());
    ASSERT_EQ(library.music.size(), 1u);
    ASSERT_EQ(library.sounds.size(), 1u);
    EXPECT_EQ(library.sounds[0]->Name(), "Chop");
    EXPECT_EQ(log.Count(LogLevel::Error, "\"Gone\""), 1);
}

TEST(AudioLibrary, AMissingOrMalformedListGivesNoClips) {
    // A null text means that no list file is written at all. The last two cases are valid JSON of
    // the wrong shape: an object where an array belongs, and a number as a name.
    const std::pair<const char*, const char*> cases[] = {
        {nullptr, "cannot read the clip list"},
        {"{not json", "malformed"},
        {R"({"music": {"name": "Tune"}})", "malformed"},
        {R"({"sounds": [{"name": 7, "file": "x.wav"}]})", "malformed"},
    };
    for (const auto& [text, message] : cases) {
        // A new folder for each case keeps the list of the case before from being found.
        Folder dir;
        if (text) WriteFile(dir.Path() / "audio.json", text);
        auto device = AudioDevice::Silent();
        LogCapture log;
        AudioLibrary library = AudioLibrary::Load(*device, dir.Path().string());
        EXPECT_TRUE(library.music.empty()) << (text ? text : "(none)");
        EXPECT_TRUE(library.sounds.empty()) << (text ? text : "(none)");
        EXPECT_EQ(log.Count(LogLevel::Error, message), 1) << (text ? text : "(none)");
    }
}
