/*
 * Starts and stops a clip's voice while keeping time on the scene clock. Play records the loop
 * flag, length and clip, so later changes to the public fields do not disturb the current run.
 * Stop clears that state.
 */
#include "engine/audio/AudioPlayer.h"

#include "engine/audio/AudioBackend.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

double AudioPlayer::Now() const {
    return GetScene().time().time;
}

void AudioPlayer::Play() {
    Stop();
    if (!clip) return;
    playing_ = true;
    looping_ = loop;
    startedAt_ = Now();
    length_ = clip->Length();
    playingClip_ = clip;
    if (AudioBackend* backend = clip->Backend())
        voice_ = backend->Play(*clip, loop, volume < 0 ? 0 : (volume > 1 ? 1 : volume));
}

void AudioPlayer::SetVolume(float v) {
    volume = v < 0 ? 0 : (v > 1 ? 1 : v);
    if (voice_ != 0 && playingClip_ && playingClip_->Backend())
        playingClip_->Backend()->SetVolume(voice_, volume);
}

void AudioPlayer::Stop() {
    // The voice belongs to the recorded clip's backend, so it is stopped before that pointer is
    // dropped.
    if (voice_ != 0 && playingClip_ && playingClip_->Backend()) playingClip_->Backend()->Stop(voice_);
    voice_ = 0;
    playing_ = false;
    playingClip_.reset();
}

bool AudioPlayer::IsPlaying() const {
    if (!playing_) return false;
    if (looping_) return true;
    // A 2 second clip started at 10 stops counting as playing at 12.
    return Now() - startedAt_ < length_;
}

double AudioPlayer::PlayingTime() const {
    return IsPlaying() ? Now() - startedAt_ : 0.0;
}

}  // namespace engine
