/*
 * Asks the configuration server for one JSON answer and turns it into bmsConfig, with remoteFields
 * naming the members that came from it. Init announces one asynchronous load; the switched-off
 * case, Fail and a good answer each report it done, so loading also completes without a usable
 * server. OnAnswer checks transport and status, then lets ParseAnswer judge the body from its
 * arguments alone. An answer unusable as a whole brings back the built-in defaults, while a bad
 * member or pair loses just that part.
 */
#include "tables/BMSServices.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <numeric>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "framework/GameLookup.h"
#include "framework/GameSettings.h"

namespace {
// Only the characters of `s` are lowered, so `prefix` must be given in lower case. The cast
// matters because tolower is undefined for negative char values.
bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

bool WholeNumber(const engine::Json& v, int64_t low, int64_t high) {
    // An unsigned value above INT64_MAX could turn negative when read as int64_t and slip into the
    // range, so it is refused first. A number written as 2.0 is not an integer here.
    return v.is_number_integer() && (!v.is_number_unsigned() || v.get<uint64_t>() <= INT64_MAX) &&
           v.get<int64_t>() >= low && v.get<int64_t>() <= high;
}

/// A list of whole numbers from `low` to `high`; "" when `v` is one.
std::string ListProblem(const engine::Json& v, int64_t low, int64_t high, const char* what) {
    // An empty list is refused as well, and one bad entry spoils the whole list: 0, 1, 5 fails
    // when the limits are 0 and 2.
    bool fits = v.is_array() && !v.empty();
    if (fits)
        for (const engine::Json& e : v) fits = fits && WholeNumber(e, low, high);
    if (fits) return {};
    return std::string("must be a list of ") + what + " (whole numbers from " + std::to_string(low) + " to " +
           std::to_string(high) + "), not " + v.dump();
}

/// What a member the server sent must be, or "" when it fits. The chest values the content
/// settings hold too are checked by the same rules as there; an unknown member is let be.
std::string MemberProblem(const std::string& name, const engine::Json& v) {
    // The reward items are resource kinds: gold 0, wood 1, stone 2 (UserResourcesType).
    constexpr int kLastResource = 2;
    if (name == "FreeChestRangeWeights" || name == "ChestRangeWeights")
        return GameSettings::ChestWeightProblem(v);
    if (name == "FreeChestRange" || name == "ChestRange") return GameSettings::ChestRangeProblem(v);
    if (name == "ChestTime") return GameSettings::ChestLifetimeProblem(v);
    if (name == "ChestHeldCeiling") return GameSettings::ChestHeldCeilingProblem(v);
    if (name == "FreeChestRangeItem" || name == "ChestRangeItem")
        return ListProblem(v, 0, kLastResource, "resource kinds");
    if (name == "FreeChestRangeItemWeights" || name == "ChestRangeItemWeights")
        return ListProblem(v, 0, 100, "weights");
    if (name == "Debug" || name == "DroneAD" || name == "ADjili")
        return WholeNumber(v, INT32_MIN, INT32_MAX) ? std::string()
                                                    : "must be a whole number, not " + v.dump();
    return {};
}

/// The chest rules walk items and weights side by side, and draw from the weights' sum: a pair
/// that breaks that would fail later, far from its cause.
std::string PairProblem(const std::vector<int>& items, const std::vector<int>& weights, const char* itemsName,
                        const char* weightsName) {
    if (items.size() != weights.size())
        return std::string(itemsName) + " and " + weightsName + " differ in length";
    // Single weights may be 0: 0, 1, 0 passes with a sum of 1, while 0, 0, 0 leaves nothing to
    // draw from.
    if (std::accumulate(weights.begin(), weights.end(), 0) <= 0)
        return std::string(weightsName) + " are all 0";
    return {};
}
}  // namespace

void BMSServices::Init() {
    // Must come before the early exits below, which report the load done at once.
    ExpectAsyncLoads(1);
    bmsConfig = BMSConfig{};
    remoteFields.clear();

    GameEnvironment& env = Game().Env();
    std::string base = env.settings.remoteConfigUrl;
    if (base.empty() || !env.http) {
        engine::Log::Info(std::string("远程配置已关闭 remote configuration off (") +
                          (base.empty() ? "no server address set" : "no HTTP client") +
                          "): built-in defaults apply");
        CheckAsyncLoadDone();
        return;
    }
    if (!StartsWithNoCase(base, "http://") && !StartsWithNoCase(base, "https://")) {
        Fail("refused address '" + base + "': it must start with http:// or https://");
        return;
    }
    while (!base.empty() && base.back() == '/') base.pop_back();
    requestUrl_ = base + kRequestPath;
    // The answer can arrive after this service is gone. The callback therefore holds a weak
    // reference and tests it before it touches `this`, which would dangle by then.
    std::weak_ptr<bool> alive = alive_;
    env.http->Get(requestUrl_, requestOptions, [this, alive](const engine::HttpResponse& response) {
        if (alive.expired()) return;
        OnAnswer(response);
    });
}

bool BMSServices::ParseAnswer(const std::string& body, BMSConfig& out, std::string& dataText,
                              std::string& error, std::vector<std::string>* memberProblems) {
    // Problems are gathered here and handed over only on success; when false is returned, `error`
    // gives the reason and the other outputs are untouched.
    std::vector<std::string> problems;
    std::string parseError;
    std::optional<engine::Json> answer = engine::ParseJson(body, &parseError);
    if (!answer) {
        error = "the answer is not JSON: " + parseError;
        return false;
    }
    if (!answer->is_object()) {
        error = "the answer is not a JSON object";
        return false;
    }
    auto data = answer->find("data");
    if (data == answer->end()) {
        error = "the answer has no member \"data\"";
        return false;
    }
    if (!data->is_object()) {
        error = std::string("\"data\" is not a JSON object but ") + data->type_name();
        return false;
    }
    // Member by member: one that does not fit falls back alone, with an error naming it, and the
    // chests then take the content settings' value for it.
    engine::Json accepted = engine::Json::object();
    for (auto it = data->begin(); it != data->end(); ++it) {
        if (std::string why = MemberProblem(it.key(), it.value()); !why.empty())
            problems.push_back("member '" + it.key() + "' " + why);
        else
            accepted[it.key()] = it.value();
    }
    BMSConfig config;
    try {
        config = accepted.get<BMSConfig>();
    } catch (const engine::Json::exception& e) {
        error = std::string("\"data\" does not fit the record: ") + e.what();
        return false;
    }
    const BMSConfig defaults;
    struct Pair {
        std::vector<int> BMSConfig::*items;
        std::vector<int> BMSConfig::*weights;
        const char* itemsName;
        const char* weightsName;
    };
    // The pairs are checked on the finished record, so a list the server sent alone is measured
    // against the one it will be used with. Two items sent without weights meet the three default
    // weights, and both lists fall back.
    for (const Pair& p : {Pair{&BMSConfig::FreeChestRangeItem, &BMSConfig::FreeChestRangeItemWeights,
                               "FreeChestRangeItem", "FreeChestRangeItemWeights"},
                          Pair{&BMSConfig::ChestRangeItem, &BMSConfig::ChestRangeItemWeights,
                               "ChestRangeItem", "ChestRangeItemWeights"}}) {
        const std::string why = PairProblem(config.*p.items, config.*p.weights, p.itemsName, p.weightsName);
        if (why.empty()) continue;
        problems.push_back(why + ": both fall back");
        config.*p.items = defaults.*p.items;
        config.*p.weights = defaults.*p.weights;
        // Erased here too, so that dataText, and through it remoteFields, does not name values
        // that were just replaced.
        accepted.erase(p.itemsName);
        accepted.erase(p.weightsName);
    }
    out = std::move(config);
    dataText = accepted.dump();
    if (memberProblems) *memberProblems = std::move(problems);
    return true;
}

void BMSServices::OnAnswer(const engine::HttpResponse& response) {
    if (!response.transportOk) {
        Fail("no answer from " + requestUrl_ + ": " +
             (response.error.empty() ? "request failed" : response.error));
        return;
    }
    if (!response.Ok()) {
        Fail("HTTP status " + std::to_string(response.status) + " from " + requestUrl_);
        return;
    }
    BMSConfig config;
    std::string dataText, error;
    std::vector<std::string> problems;
    if (!ParseAnswer(response.body, config, dataText, error, &problems)) {
        Fail(error);
        return;
    }
    for (const std::string& problem : problems)
        engine::Log::Error("远程配置值无效 remote configuration: " + problem + "; its default applies");
    bmsConfig = std::move(config);
    remoteFields.clear();
    // dataText holds only accepted members, so these names tell a value the server sent from a
    // default even when the two are equal.
    if (std::optional<engine::Json> data = engine::ParseJson(dataText))
        for (auto it = data->begin(); it != data->end(); ++it) remoteFields.insert(it.key());
    engine::Log::Error("获取的Bms: " + dataText);
    CheckAsyncLoadDone();
}

void BMSServices::Fail(const std::string& reason) {
    engine::Log::Error("获取Bms失败 remote configuration not used, built-in defaults apply: " + reason);
    // Both are reset together, so no member counts as remote while defaults apply. The load is
    // reported done below, so a caller must return right after Fail.
    bmsConfig = BMSConfig{};
    remoteFields.clear();
    CheckAsyncLoadDone();
}
