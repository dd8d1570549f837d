#pragma once
// The one-shot sounds of the game's moments, by the clip names of content/audio/audio.json, and
// the one call that plays them through the running game's AudioManager (PlayCue). Where no
// AudioManager runs (small test worlds), a cue is quietly skipped: a sound is never worth an error.
class SoundCue {
  public:
    static constexpr const char* kStrike = "Chop";    ///< a tree or stone is struck
    static constexpr const char* kFall = "Fall";      ///< it falls and spills its drops
    static constexpr const char* kPickUp = "PickUp";  ///< a drop reaches the backpack
    static constexpr const char* kCoins = "Coins";    ///< gold is earned or paid
    static constexpr const char* kUnlock = "Unlock";  ///< an island or a building opens
    static constexpr const char* kButton = "Button";  ///< a button is pressed
    static constexpr const char* kToast = "Toast";    ///< a toast appears
    static constexpr const char* kCatch = "Splash";   ///< a fish comes out of the water
    static constexpr const char* kShake = "Rustle";   ///< a fruit tree is shaken
    static constexpr const char* kType = "Type";      ///< a letter of a dialogue line appears

    /// Plays `clip` as a cue of the game's AudioManager.
    static void Play(const char* clip);
};
