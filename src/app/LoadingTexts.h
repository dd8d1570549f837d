#pragma once
// The texts shown before the language table is loaded (the window title, the loading screen's
// title and caption) come from that table all the same: the launch reads their rows at once,
// before anything loads, so they live in the table in both languages like every other text.
#include <string>

#include "framework/GameSettings.h"

class LoadingTexts {
  public:
    /// The game's name: window title and loading screen title.
    static constexpr const char* kTitleKey = "10094";
    /// The loading screen's caption.
    static constexpr const char* kCaptionKey = "10095";

    /// Takes the title and caption rows of the language table text `table` into `settings`;
    /// rows that are absent or empty leave the built-in texts (and are named in `error`).
    static void FromLanguageTable(const std::string& table, GameSettings& settings,
                                  std::string* error = nullptr);
};
