/*
 * Settles window and text language from the command line and the stored preferences, and writes
 * the window back afterwards. Window and RememberWindow share one test, windowSet or fullscreen,
 * so a window chosen for one run neither reads nor overwrites the remembered one.
 */
#include "app/LaunchPreferences.h"

engine::WindowOptions LaunchPreferences::Window(const CommandLine& cli, const PreferencesData& preferences) {
    engine::WindowOptions w;
    w.width = cli.windowWidth;
    w.height = cli.windowHeight;
    w.fullscreen = cli.fullscreen;
    // Applied before the early return, so the renderer option counts whichever source decides the
    // window.
    if (cli.renderer) engine::ParseRendererOption(*cli.renderer, w.renderer);
    if (cli.windowSet || cli.fullscreen) return w;
    // Both sides must be positive: a stored 1280 x 0 keeps the command line's size.
    if (preferences.windowWidth > 0 && preferences.windowHeight > 0) {
        w.width = preferences.windowWidth;
        w.height = preferences.windowHeight;
    }
    w.placed = preferences.windowPlaced;
    w.x = preferences.windowX;
    w.y = preferences.windowY;
    w.fullscreen = preferences.fullScreen;
    return w;
}

Language LaunchPreferences::TextLanguage(const CommandLine& cli, const PreferencesData& preferences,
                                         Language fallback) {
    // An unknown --lang such as "fr" goes to the fallback, not to the remembered language.
    const std::string& chosen = cli.lang ? *cli.lang : preferences.language;
    if (chosen == "en") return Language::EN;
    if (chosen == "cn") return Language::CN;
    return fallback;
}

void LaunchPreferences::RememberWindow(const CommandLine& cli, const engine::WindowOptions& shown,
                                       PreferencesData& preferences) {
    if (cli.windowSet || cli.fullscreen) return;
    preferences.fullScreen = shown.fullscreen;
    if (shown.width > 0 && shown.height > 0) {
        preferences.windowWidth = shown.width;
        preferences.windowHeight = shown.height;
    }
    preferences.windowPlaced = shown.placed;
    // An unplaced window leaves the last stored position as it was.
    if (shown.placed) {
        preferences.windowX = shown.x;
        preferences.windowY = shown.y;
    }
}
