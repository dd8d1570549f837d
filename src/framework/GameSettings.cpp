#include "framework/GameSettings.h"

namespace {
template <typename T, typename Check>
void Take(const engine::Json& j, const char* name, T& out, Check check, std::string* error) {
    auto it = j.find(name);
    if (it == j.end()) return;
    if (!check(*it)) {
        if (error)
            *error += std::string(error->empty() ? "" : "; ") + "setting '" + name + "' has the wrong type";
        return;
    }
    out = it->template get<T>();
}
}  // namespace

GameSettings GameSettings::FromJson(const std::string& text, std::string* error) {
    GameSettings s;
    std::string parseError;
    auto parsed = engine::ParseJson(text, &parseError);
    if (!parsed || !parsed->is_object()) {
        if (error)
            *error = parsed ? "settings are not a JSON object" : "settings are not valid JSON: " + parseError;
        return s;
    }
    const auto& j = *parsed;
    auto isString = [](const engine::Json& v) { return v.is_string(); };
    auto isNumber = [](const engine::Json& v) { return v.is_number(); };
    Take(j, "remoteConfigUrl", s.remoteConfigUrl, isString, error);
    Take(j, "interstitialID", s.interstitialID, isString, error);
    Take(j, "rewardedAdsID", s.rewardedAdsID, isString, error);
    Take(j, "attributionAppToken", s.attributionAppToken, isString, error);
    Take(j, "loadedWaitingTime", s.loadedWaitingTime, isNumber, error);
    Take(
        j, "chestLifetime", s.chestLifetime, [](const engine::Json& v) { return v.is_number_integer(); },
        error);
    Take(j, "loadingCaptionCN", s.loadingCaptionCN, isString, error);
    Take(j, "loadingCaptionEN", s.loadingCaptionEN, isString, error);
    std::string lang;
    Take(j, "language", lang, isString, error);
    if (lang == "en" || lang == "EN") s.language = Language::EN;
    if (lang == "cn" || lang == "CN") s.language = Language::CN;
    return s;
}
