#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <map>
#include <string>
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
/// so one path serves both and the music is never cut by a burst of one-shot sounds. It is made
/// closed and opened once (Open): until then looping clips wait on the channel they were given and
/// start at the open, and one-shot sounds are not heard.
class MixerBackend : public AudioBackend {
  public:
    MixerBackend() : owner_(kStartChannels, 0) {}
    ~MixerBackend() override {
        if (!open_) return;
        Mix_HaltChannel(-1);
        for (auto& [path, chunk] : decoded_) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool IsOpen() const { return open_; }

    /// Opens the output, decodes the clips loaded while it was closed and starts the waiting loops.
    /// False with the reason when there is no output; the backend then stays closed.
    bool Open(std::string& why) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            why = SDL_GetError();
            return Fail();
        }
        if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            why = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return Fail();
        }
        open_ = true;
        owner_.resize(static_cast<size_t>(Mix_AllocateChannels(static_cast<int>(owner_.size()))), 0);
        // One line for the clips that cannot be converted to the output's format: when one
        // fails, all usually do for the same reason.
        int failed = 0;
        std::string firstFailure;
        for (const std::string& path : deferred_) {
            if (decoded_.count(path)) continue;
            if (Mix_Chunk* chunk = Mix_LoadWAV(path.c_str())) {
                decoded_[path] = chunk;
            } else if (++failed == 1) {
                firstFailure = path + ": " + Mix_GetError();
            }
        }
        if (failed > 0)
            Log::Error("audio: " + std::to_string(failed) + " of " + std::to_string(deferred_.size()) +
                       " clips cannot be loaded for the sound output and stay silent (the first, " +
                       firstFailure + ")");
        deferred_.clear();
        for (const Waiting& w : waiting_) {
            const size_t channel = static_cast<size_t>(w.voice & 0xFFFF);
            Mix_Chunk* chunk = Decoded(w.path);
            if (channel >= owner_.size() || owner_[channel] != w.voice || !chunk) continue;
            Mix_Volume(static_cast<int>(channel), static_cast<int>(w.volume * MIX_MAX_VOLUME + 0.5f));
            if (Mix_PlayChannel(static_cast<int>(channel), chunk, -1) < 0) owner_[channel] = 0;
        }
        waiting_.clear();
        return true;
    }

    /// A clip loaded while closed: its file is decoded at the open.
    void Defer(const std::string& path) { deferred_.push_back(path); }

    uint64_t Play(const AudioClip& clip, bool loop, float volume) override {
        if (!open_) return loop && !failed_ ? Wait(clip, volume) : 0;
        auto* chunk = static_cast<Mix_Chunk*>(clip.Samples());
        if (!chunk) chunk = Decoded(clip.Path());
        if (!chunk) return 0;
        const int channel = FreeChannel();
        if (channel < 0) return 0;
        // The volume is set before the start, so no sample sounds at the previous voice's level.
        Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f));
        if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return 0;
        return Own(static_cast<size_t>(channel));
    }

    void Stop(uint64_t voice) override {
        const size_t channel = static_cast<size_t>(voice & 0xFFFF);
        if (channel >= owner_.size() || owner_[channel] != voice) return;  // reused by a later sound
        owner_[channel] = 0;
        if (open_)
            Mix_HaltChannel(static_cast<int>(channel));
        else
            std::erase_if(waiting_, [voice](const Waiting& w) { return w.voice == voice; });
    }

    void SetVolume(uint64_t voice, float volume) override {
        const size_t channel = static_cast<size_t>(voice & 0xFFFF);
        if (channel >= owner_.size() || owner_[channel] != voice) return;
        if (!open_) {
            for (Waiting& w : waiting_)
                if (w.voice == voice) w.volume = volume;
            return;
        }
        Mix_Volume(static_cast<int>(channel), static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f));
    }

  private:
    struct Waiting {
        uint64_t voice;
        std::string path;
        float volume;
    };

    /// Without an output nothing will ever sound: the waiting loops are let go.
    bool Fail() {
        failed_ = true;
        waiting_.clear();
        deferred_.clear();
        return false;
    }

    uint64_t Own(size_t channel) {
        const uint64_t voice = (++serial_ << 16) | static_cast<uint64_t>(channel);
        owner_[channel] = voice;
        return voice;
    }

    /// Before the open a looping clip is given a channel no other voice holds and waits for it.
    uint64_t Wait(const AudioClip& clip, float volume) {
        for (size_t i = 0; i < owner_.size(); ++i) {
            if (owner_[i] != 0) continue;
            const uint64_t voice = Own(i);
            waiting_.push_back({voice, clip.Path(), volume});
            return voice;
        }
        return 0;
    }

    Mix_Chunk* Decoded(const std::string& path) const {
        auto it = decoded_.find(path);
        return it == decoded_.end() ? nullptr : it->second;
    }

    int FreeChannel() {
        const int count = static_cast<int>(owner_.size());
        for (int i = 0; i < count; ++i)
            if (!Mix_Playing(i)) return i;
        if (count >= kMaxChannels) return -1;
        const int grown = Mix_AllocateChannels(count * 2 < kMaxChannels ? count * 2 : kMaxChannels);
        owner_.resize(static_cast<size_t>(grown), 0);
        return grown > count ? count : -1;
    }

    bool open_ = false;
    bool failed_ = false;
    std::vector<uint64_t> owner_;  // the voice each channel last started
    uint64_t serial_ = 0;
    std::vector<std::string> deferred_;          // files of clips loaded while closed
    std::map<std::string, Mix_Chunk*> decoded_;  // their samples, freed before the output closes
    std::vector<Waiting> waiting_;               // loops started while closed
};

}  // namespace

AudioDevice::AudioDevice(std::shared_ptr<AudioBackend> backend) : backend_(std::move(backend)) {}
AudioDevice::~AudioDevice() = default;

std::unique_ptr<AudioDevice> AudioDevice::Silent() {
    return std::unique_ptr<AudioDevice>(new AudioDevice(nullptr));
}

std::unique_ptr<AudioDevice> AudioDevice::Deferred() {
    return std::unique_ptr<AudioDevice>(new AudioDevice(std::make_shared<MixerBackend>()));
}

std::unique_ptr<AudioDevice> AudioDevice::Open() {
    std::unique_ptr<AudioDevice> device = Deferred();
    device->OpenOutput();
    return device;
}

void AudioDevice::OpenOutput() {
    // The only backend a device makes is the mixer's.
    auto* mixer = static_cast<MixerBackend*>(backend_.get());
    if (!mixer || mixer->IsOpen()) return;
    std::string why;
    if (!mixer->Open(why)) {
        Log::Info("audio: no sound output (" + why + "); the game runs silently");
        backend_.reset();  // clips loaded from now on are silent ones
        return;
    }
    Log::Info(std::string("audio: sound output open (") + SDL_GetCurrentAudioDriver() + ")");
}

AudioClipPtr AudioDevice::LoadClip(const std::string& name, const std::string& path) {
    std::string why;
    std::optional<WavInfo> info = WavInfo::Read(path, &why);
    if (!info) {
        Log::Error("audio: cannot load clip \"" + name + "\" from " + path + ": " + why);
        return nullptr;
    }
    if (!backend_) return std::make_shared<AudioClip>(name, path, info->Seconds(), nullptr, nullptr);
    auto* mixer = static_cast<MixerBackend*>(backend_.get());
    if (!mixer->IsOpen()) {
        mixer->Defer(path);
        return std::make_shared<AudioClip>(name, path, info->Seconds(), backend_, nullptr);
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        Log::Error("audio: cannot load clip \"" + name + "\" from " + path + ": " + Mix_GetError());
        return nullptr;
    }
    std::shared_ptr<void> samples(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); });
    return std::make_shared<AudioClip>(name, path, info->Seconds(), backend_, std::move(samples));
}

}  // namespace engine
