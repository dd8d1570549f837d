/*
 * Reads the settings text over the built-in defaults, one field at a time, so a bad value costs
 * only its own field. Problems are joined with "; " in the caller's error string, which may be
 * null. An absent plain setting is normal and goes unreported, while an absent chest setting is
 * reported. Text that does not parse to an object gives the defaults alone.
 */
#include "framework/GameSettings.h"

namespace {
// Leaves `out` as it was when the name is absent or the check refuses the value. The check must
// admit only what get can convert to T.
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
void Report(std::string* error, const std::string& clause) {
    if (error) *error += std::string(error->empty() ? "" : "; ") + clause;
}

// Writes the values as they would stand in the settings, so 5 and 10 give "[5, 10]".
std::string ListText(const std::vector<int>& v) {
    std::string out = "[";
    for (size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + std::to_string(v[i]);
    return out + "]";
}

// The chest values shape the whole economy, so a missing one is said as loudly as a wrong one.
void TakeChestWeight(const engine::Json& j, const char* name, int& out, std::string* error) {
    auto it = j.find(name);
    // Built while `out` still holds the default, which is the value the message has to quote.
    const std::string fallback = ": the built-in " + std::to_string(out) + " applies";
    if (it == j.end()) return Report(error, std::string("setting '") + name + "' is missing" + fallback);
    // Compared as 64-bit before narrowing: 4294967346 is refused here, where a 32-bit int could
    // wrap it to 50 and let it pass.
    if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 100)
        return Report(error, std::string("setting '") + name +
                                 "' must be a whole number from 0 to 100, not " + it->dump() + fallback);
    out = it->get<int>();
}

void TakeChestRange(const engine::Json& j, const char* name, std::vector<int>& out, std::string* error) {
    auto it = j.find(name);
    const std::string fallback = ": the built-in " + ListText(out) + " applies";
    if (it == j.end()) return Report(error, std::string("setting '") + name + "' is missing" + fallback);
    const auto fits = [](const engine::Json& v) {
        return v.is_number_integer() && v.get<int64_t>() >= 0 &&
               v.get<int64_t>() <= GameSettings::kMaxChestPercent;
    };
    // The order matters: the array and its size are checked before indexing, and both ends are
    // known to be in range before they are read as int. [20, 10] is refused because low exceeds
    // high; equal ends within the limits pass.
    if (!it->is_array() || it->size() != 2 || !fits((*it)[0]) || !fits((*it)[1]) ||
        (*it)[0].get<int>() > (*it)[1].get<int>())
        return Report(error, std::string("setting '") + name +
                                 "' must be [low, high] percentages with 0 <= low <= high <= " +
                                 std::to_string(GameSettings::kMaxChestPercent) + ", not " + it->dump() +
                                 fallback);
    out = {(*it)[0].get<int>(), (*it)[1].get<int>()};
}
}  // namespace

GameSettings GameSettings::FromJson(const std::string& text, std::string* error) {
    GameSettings s;
    std::string parseError;
    auto parsed = engine::ParseJson(text, &parseError);
    if (!parsed || !parsed->is_object()) {
        // This assigns the error instead of appending, since no field has been read yet.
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
    // Whole numbers only: 2.5 is reported and the default stays, whereas loadedWaitingTime above
    // accepts fractions.
    Take(
        j, "chestLifetime", s.chestLifetime, [](const engine::Json& v) { return v.is_number_integer(); },
        error);
    TakeChestWeight(j, "chestFreeWeight", s.chestFreeWeight, error);
    TakeChestWeight(j, "chestAdvertWeight", s.chestAdvertWeight, error);
    TakeChestRange(j, "chestFreeRange", s.chestFreeRange, error);
    TakeChestRange(j, "chestAdvertRange", s.chestAdvertRange, error);
    // Read as text first, then matched against the two codes in either all-lower or all-upper
    // case. Any other text, such as "fr" or "En", keeps the default language without a report.
    std::string lang;
    Take(j, "language", lang, isString, error);
    if (lang == "en" || lang == "EN") s.language = Language::EN;
    if (lang == "cn" || lang == "CN") s.language = Language::CN;
    return s;
}
