/*
 * Turns the settings text into a GameSettings that starts from the built-in values and takes over
 * just those entries that pass their check. Each check answers with an empty string for a fitting
 * value, or with the reason it is refused. Reasons are gathered in one error string while reading
 * goes on, so a bad entry costs only itself; text that isn't a JSON object leaves every built-in
 * value in place.
 */
#include "framework/GameSettings.h"

namespace {
// A missing entry is no error here: `out` keeps its value without a report, as it does, with one,
// when the check fails. The check must guarantee that the value converts to T.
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
// Clauses are joined with "; " after whatever the string already holds; a null `error` drops them.
void Report(std::string* error, const std::string& clause) {
    if (error) *error += std::string(error->empty() ? "" : "; ") + clause;
}

// Written like the JSON it stands for: 10 and 20 give "[10, 20]", an empty list "[]".
std::string ListText(const std::vector<int>& v) {
    std::string out = "[";
    for (size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + std::to_string(v[i]);
    return out + "]";
}

// The chest values shape the whole economy, so a missing one is said as loudly as a wrong one.
template <typename T, typename Problem, typename Shown>
void TakeChestValue(const engine::Json& j, const char* name, T& out, Problem problem, Shown shown,
                    std::string* error) {
    auto it = j.find(name);
    // Built while `out` still holds the built-in value, so the message names what stays in force.
    const std::string fallback = ": the built-in " + shown(out) + " applies";
    if (it == j.end()) return Report(error, std::string("setting '") + name + "' is missing" + fallback);
    if (std::string why = problem(*it); !why.empty())
        return Report(error, std::string("setting '") + name + "' " + why + fallback);
    out = it->template get<T>();
}

void TakeChestWeight(const engine::Json& j, const char* name, int& out, std::string* error) {
    TakeChestValue(
        j, name, out, GameSettings::ChestWeightProblem, [](int v) { return std::to_string(v); }, error);
}

void TakeChestCeiling(const engine::Json& j, const char* name, int& out, std::string* error) {
    TakeChestValue(
        j, name, out, GameSettings::ChestHeldCeilingProblem, [](int v) { return std::to_string(v); }, error);
}

void TakeChestRange(const engine::Json& j, const char* name, std::vector<int>& out, std::string* error) {
    TakeChestValue(j, name, out, GameSettings::ChestRangeProblem, ListText, error);
}

bool WholeWithin(const engine::Json& v, int64_t low, int64_t high) {
    // Numbers written with a fraction, even 3.0, are refused. The unsigned test catches values too
    // big for int64_t: 18446744073709551615 would read as -1 and could pass a range with a
    // negative low end.
    return v.is_number_integer() && v.get<int64_t>() >= low && v.get<int64_t>() <= high &&
           (!v.is_number_unsigned() || v.get<uint64_t>() <= static_cast<uint64_t>(high));
}
}  // namespace

std::string GameSettings::ChestWeightProblem(const engine::Json& value) {
    if (WholeWithin(value, 0, 100)) return {};
    return "must be a whole number from 0 to 100, not " + value.dump();
}

std::string GameSettings::ChestRangeProblem(const engine::Json& value) {
    const auto fits = [](const engine::Json& v) { return WholeWithin(v, 0, kMaxChestPercent); };
    // The order matters: the size is known before indexing, and both ends are known to be whole
    // numbers before they are compared as int. Equal ends pass the last test, while [30, 20] fails
    // it.
    if (value.is_array() && value.size() == 2 && fits(value[0]) && fits(value[1]) &&
        value[0].get<int>() <= value[1].get<int>())
        return {};
    return "must be [low, high] percentages with 0 <= low <= high <= " + std::to_string(kMaxChestPercent) +
           ", not " + value.dump();
}

std::string GameSettings::ChestLifetimeProblem(const engine::Json& value) {
    if (WholeWithin(value, 0, kMaxChestLifetime)) return {};
    return "must be a whole number of seconds from 0 to " + std::to_string(kMaxChestLifetime) + ", not " +
           value.dump();
}

// Starts at 1, unlike the other chest checks, so 0 is refused.
std::string GameSettings::ChestHeldCeilingProblem(const engine::Json& value) {
    if (WholeWithin(value, 1, kMaxChestHeldCeiling)) return {};
    return "must be a whole number from 1 to " + std::to_string(kMaxChestHeldCeiling) + ", not " +
           value.dump();
}

GameSettings GameSettings::FromJson(const std::string& text, std::string* error) {
    GameSettings s;
    std::string parseError;
    auto parsed = engine::ParseJson(text, &parseError);
    if (!parsed || !parsed->is_object()) {
        // Overwrites the caller's string, whereas the later reports add to it.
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
    // A missing or mistyped entry has left the built-in value, which lies in the range, so this
    // branch is entered only for a number read from the text, and at() finds its key.
    if (!(s.loadedWaitingTime >= 0 && s.loadedWaitingTime <= kMaxLoadedWaitingTime)) {
        // 1e30 would keep the loading screen up for ever.
        Report(error, "setting 'loadedWaitingTime' must be from 0 to " +
                          std::to_string(static_cast<int>(kMaxLoadedWaitingTime)) + " seconds, not " +
                          j.at("loadedWaitingTime").dump() + ": the built-in 3 applies");
        // `s` already holds the refused number, so the built-in one comes from a fresh
        // GameSettings.
        s.loadedWaitingTime = GameSettings{}.loadedWaitingTime;
    }
    // Leaving out the lifetime is accepted silently, unlike the weights, ranges and ceiling below,
    // whose absence is reported.
    if (auto it = j.find("chestLifetime"); it != j.end()) {
        if (std::string why = ChestLifetimeProblem(*it); !why.empty())
            Report(error, "setting 'chestLifetime' " + why + ": the built-in " +
                              std::to_string(s.chestLifetime) + " applies");
        else
            s.chestLifetime = it->get<int>();
    }
    TakeChestWeight(j, "chestFreeWeight", s.chestFreeWeight, error);
    TakeChestWeight(j, "chestAdvertWeight", s.chestAdvertWeight, error);
    TakeChestRange(j, "chestFreeRange", s.chestFreeRange, error);
    TakeChestRange(j, "chestAdvertRange", s.chestAdvertRange, error);
    TakeChestCeiling(j, "chestHeldCeiling", s.chestHeldCeiling, error);
    std::string lang;
    Take(j, "language", lang, isString, error);
    // Just these four spellings count; another string, such as "En", keeps the built-in language
    // without a report.
    if (lang == "en" || lang == "EN") s.language = Language::EN;
    if (lang == "cn" || lang == "CN") s.language = Language::CN;
    return s;
}
