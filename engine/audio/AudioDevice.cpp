#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/WavInfo.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kStartChannels = 32;
constexpr int kMaxChannels = 256;  // many short sounds at once still get a channel each

/// The SDL_mixer output. Every sound plays on a channel of its own; music is a looping channel too,
/// so one path serves both and the music is never cut by a burst of one-shot sounds.
class MixerBackend : public AudioBackend {
  public:
    MixerBackend() : owner_(static_cast<size_t>(Mix_AllocateChannels(kStartChannels)), 0) {}
    ~MixerBackend() override {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    uint64_t Play(const AudioClip& clip, bool loop, float volume) override {
        auto* chunk = static_cast<Mix_Chunk*>(clip.Samples());
        if (!chunk) return 0;
        const int channel = FreeChannel();
        if (channel < 0) return 0;
        // The volume is set before the start, so no sample sounds at the previous voice's level.
        Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f));
        if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return 0;
        const uint64_t voice = (++serial_ << 16) | static_cast<uint64_t>(channel);
        owner_[static_cast<size_t>(channel)] = voice;
        return voice;
    }

    void Stop(uint64_t voice) override {
        const size_t channel = static_cast<size_t>(voice & 0xFFFF);
        if (channel >= owner_.size() || owner_[channel] != voice) return;  // reused by a later sound
        owner_[channel] = 0;
        Mix_HaltChannel(static_cast<int>(channel));
    }

    void SetVolume(uint64_t voice, float volume) override {
        const size_t channel = static_cast<size_t>(voice & 0xFFFF);
        if (channel >= owner_.size() || owner_[channel] != voice) return;
        Mix_Volume(static_cast<int>(channel), static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f));
    }

  private:
    int FreeChannel() {
        const int count = static_cast<int>(owner_.size());
        for (int i = 0; i < count; ++i)
            if (!Mix_Playing(i)) return i;
        if (count >= kMaxChannels) return -1;
        const int grown = Mix_AllocateChannels(count * 2 < kMaxChannels ? count * 2 : kMaxChannels);
        owner_.resize(static_cast<size_t>(grown), 0);
        return grown > count ? count : -1;
    }

    std::vector<uint64_t> owner_;  // the voice each channel last started
    uint64_t serial_ = 0;
};

}  // namespace

AudioDevice::AudioDevice(std::shared_ptr<AudioBackend> backend) : backend_(std::move(backend)) {}
AudioDevice::~AudioDevice() = default;

std::unique_ptr<AudioDevice> AudioDevice::Silent() {
    return std::unique_ptr<AudioDevice>(new AudioDevice(nullptr));
}

std::unique_ptr<AudioDevice> AudioDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("audio: no sound output (") + SDL_GetError() + "); the game runs silently");
        return Silent();
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Info(std::string("audio: no sound output (") + Mix_GetError() + "); the game runs silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Silent();
    }
    auto backend = std::make_shared<MixerBackend>();
    Log::Info(std::string("audio: sound output open (") + SDL_GetCurrentAudioDriver() + ")");
    return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(backend)));
}

AudioClipPtr AudioDevice::LoadClip(const std::string& name, const std::string& path) {
    std::string why;
    std::optional<WavInfo> info = WavInfo::Read(path, &why);
    if (!info) {
        Log::Error("audio: cannot load clip \"" + name + "\" from " + path + ": " + why);
        return nullptr;
    }
    if (!backend_) return std::make_shared<AudioClip>(name, path, info->Seconds(), nullptr, nullptr);
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        Log::Error("audio: cannot load clip \"" + name + "\" from " + path + ": " + Mix_GetError());
        return nullptr;
    }
    std::shared_ptr<void> samples(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); });
    return std::make_shared<AudioClip>(name, path, info->Seconds(), backend_, std::move(samples));
}

}  // namespace engine
