#pragma once
// The player's preferences for this machine, under their own key "Preferences" beside the game's
// four records (which they never touch): the window, full screen, language, volumes and text size.
// A default-made record means "nothing chosen yet": the game's own defaults apply.
#include <string>

#include "engine/core/Json.h"

struct PreferencesData {
    int windowWidth = 0;  ///< the last windowed size; 0: the default size
    int windowHeight = 0;
    bool windowPlaced = false;  ///< false: the desktop places the window
    int windowX = 0;
    int windowY = 0;
    bool fullScreen = false;
    std::string language;        ///< "cn" or "en"; empty: the build's default language
    float musicVolume = 1.0f;    ///< 0 to 1
    float effectsVolume = 1.0f;  ///< 0 to 1
    int textSize = 100;          ///< percent of the normal text size: 100, 125 or 150

    bool operator==(const PreferencesData&) const = default;
};
TW_JSON_FIELDS(PreferencesData, windowWidth, windowHeight, windowPlaced, windowX, windowY, fullScreen,
               language, musicVolume, effectsVolume, textSize)
