#pragma once
// Build settings from content/settings.json; every member has a built-in default.
#include <string>

#include "engine/core/Json.h"
#include "framework/Language.h"

struct GameSettings {
    /// Base address of the remote-configuration server; empty: no request, the defaults apply.
    std::string remoteConfigUrl;
    std::string interstitialID = "3f0a7e24b9d1c605";
    std::string rewardedAdsID = "a91e5f07d2c83b46";
    std::string attributionAppToken = "b3rmq7vdhz2t";
    float loadedWaitingTime = 3.0f;
    /// Seconds a random chest stays before it vanishes, unless the remote configuration sends a
    /// ChestTime above 0.
    int chestLifetime = 30;
    Language language = Language::CN;
    std::string loadingCaptionCN = "加载中...";
    std::string loadingCaptionEN = "Loading...";

    /// Reads the settings text; members that are absent keep their defaults. A text that is not
    /// a JSON object, or a member of the wrong type, is reported in `error` and ignored.
    static GameSettings FromJson(const std::string& text, std::string* error = nullptr);
};
