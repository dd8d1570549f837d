#pragma once
// Build settings from content/settings.json; every member has a built-in default.
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "framework/Language.h"

struct GameSettings {
    /// Base address of the remote-configuration server; empty: no request, the defaults apply.
    std::string remoteConfigUrl;
    std::string interstitialID = "3f0a7e24b9d1c605";
    std::string rewardedAdsID = "a91e5f07d2c83b46";
    std::string attributionAppToken = "b3rmq7vdhz2t";
    float loadedWaitingTime = 3.0f;  ///< seconds the loading screen stays at least
    static constexpr float kMaxLoadedWaitingTime = 60.f;
    /// Seconds a random chest stays before it vanishes, unless the remote configuration sends a
    /// ChestTime above 0.
    int chestLifetime = 30;
    /// The chest chance and rewards without a remote configuration (a value the server sends wins):
    /// a draw in [0, 100) gives a free chest up to chestFreeWeight, then an advert chest for the next
    /// chestAdvertWeight; a resource reward is a percentage, drawn from the range, of what is held.
    /// Tuned for the pace of play (docs/pace.md); a missing or unfitting value falls back to these.
    int chestFreeWeight = 4;
    int chestAdvertWeight = 2;
    std::vector<int> chestFreeRange{4, 12};
    std::vector<int> chestAdvertRange{8, 16};
    /// A chest's resource reward is its percentage of at most this much of what is held (plus
    /// ChestResource): without it a reward grows the gold with itself for as long as one plays.
    /// High enough that a starting player's rewards are the plain percentage (35 % of 200 is 70).
    int chestHeldCeiling = 2000;
    Language language = Language::CN;
    /// Filled from the language table at launch (LoadingTexts); these stand in without it.
    std::string loadingCaptionCN = "加载中...";
    std::string loadingCaptionEN = "Loading...";
    std::string titleCN = "塔恩维克群岛";
    std::string titleEN = "Tarnwick Islands";
    const std::string& Title() const { return language == Language::EN ? titleEN : titleCN; }

    /// Reads the settings text; members that are absent keep their defaults. A text that is not
    /// a JSON object, or a member of the wrong type, is reported in `error` and ignored; so is a
    /// chest value that is missing or out of range (weights 0 to 100, ranges [low, high] with
    /// 0 <= low <= high <= kMaxChestPercent, the ceiling 1 to kMaxChestHeldCeiling), each in one
    /// clause naming the value that applies.
    static constexpr int kMaxChestPercent = 1000;
    /// The longest a chest may stay, in seconds (an hour); 0 is allowed and ends it at once.
    static constexpr int kMaxChestLifetime = 3600;
    static constexpr int kMaxChestHeldCeiling = 100000000;
    static GameSettings FromJson(const std::string& text, std::string* error = nullptr);

    // The ranges of the chest values, one home for both readers: these settings and the remote
    // configuration's members of the same meaning. Each says what `value` must be, or "" when it
    // fits.
    /// A chest chance: a whole number from 0 to 100.
    static std::string ChestWeightProblem(const engine::Json& value);
    /// A reward range: [low, high] with 0 <= low <= high <= kMaxChestPercent.
    static std::string ChestRangeProblem(const engine::Json& value);
    /// A chest's lifetime: a whole number of seconds from 0 to kMaxChestLifetime.
    static std::string ChestLifetimeProblem(const engine::Json& value);
    /// The held amount a chest's percentage applies to at most: a whole number from 1 to
    /// kMaxChestHeldCeiling.
    static std::string ChestHeldCeilingProblem(const engine::Json& value);
};
