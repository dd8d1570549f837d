#pragma once
// What an audio player needs from the sound output. The SDL_mixer output lives in AudioDevice.cpp;
// a silent device has no backend at all, and players then keep time on the scene clock alone.
#include <cstdint>

namespace engine {

class AudioClip;

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    /// Starts `clip` from its beginning (looping forever with `loop`) at `volume` in [0, 1].
    /// Returns a voice handle for Stop; 0 when nothing could be started.
    virtual uint64_t Play(const AudioClip& clip, bool loop, float volume) = 0;
    /// Stops the voice if it is still sounding; a finished or reused voice is left alone.
    virtual void Stop(uint64_t voice) = 0;
    /// Changes the volume of the voice if it is still sounding, at once.
    virtual void SetVolume(uint64_t voice, float volume) = 0;
};

}  // namespace engine
