/*
 * Forwards a cue's clip name to PlayCue, which limits quick repeats.
 */
#include "audio/SoundCue.h"

#include "audio/AudioManager.h"
#include "framework/GameLookup.h"

void SoundCue::Play(const char* clip) {
    Game().Manager<AudioManager>().PlayCue(clip);
}
