#pragma once
// How the command line and the remembered preferences decide a start: an option given on the
// command line wins for that run and is not remembered; whatever it leaves open comes from the
// preferences, and what they do not hold from the game's defaults.
#include "app/CommandLine.h"
#include "engine/platform/SdlPlatform.h"
#include "framework/Language.h"
#include "save/PreferencesData.h"

class LaunchPreferences {
  public:
    /// The window to open: --window and --fullscreen when given, else the remembered size, place
    /// and full screen, else the command line's default size, centred.
    static engine::WindowOptions Window(const CommandLine& cli, const PreferencesData& preferences);
    /// --lang when given, else the remembered language, else `fallback` (the build setting).
    static Language TextLanguage(const CommandLine& cli, const PreferencesData& preferences,
                                 Language fallback);
    /// Remembers the window as the player left it (`shown`), unless the command line chose the
    /// window for this run with --window or --fullscreen.
    static void RememberWindow(const CommandLine& cli, const engine::WindowOptions& shown,
                               PreferencesData& preferences);
};
