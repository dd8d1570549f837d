/*
 * Fetches the remote configuration over HTTP and takes it over whole or not at all. Init sets the
 * defaults, then either finishes at once or sends a request whose answer goes to OnAnswer.
 * ParseAnswer fills and checks a separate record, so bmsConfig holds either an accepted answer or
 * the built-in defaults. Success, refusal and a switched-off configuration each report the one
 * announced load as done. The names in remoteFields are those the server sent, and the set is
 * empty while defaults apply.
 */
#include "tables/BMSServices.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "framework/GameLookup.h"

namespace {
// Only `s` is lowered, so `prefix` must be given in lower case. The cast matters because
// std::tolower is undefined for negative char values.
bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

/// The chest rules index the two bounds and walk items and weights side by side; a record that
/// breaks that would fail later, far from its cause, so it counts as not fitting.
std::string ShapeProblem(const BMSConfig& c) {
    if (c.FreeChestRange.size() != 2) return "FreeChestRange must hold 2 integers";
    if (c.ChestRange.size() != 2) return "ChestRange must hold 2 integers";
    // Three items with two weights are refused, since a walk by item index would run past the
    // weights.
    if (c.FreeChestRangeItem.size() != c.FreeChestRangeItemWeights.size())
        return "FreeChestRangeItem and FreeChestRangeItemWeights differ in length";
    if (c.ChestRangeItem.size() != c.ChestRangeItemWeights.size())
        return "ChestRangeItem and ChestRangeItemWeights differ in length";
    return {};
}
}  // namespace

void BMSServices::Init() {
    // Announced before any branch, because the early exits below report the load as done within
    // this same call.
    ExpectAsyncLoads(1);
    bmsConfig = BMSConfig{};
    remoteFields.clear();

    GameEnvironment& env = Game().Env();
    std::string base = env.settings.remoteConfigUrl;
    if (base.empty() || !env.http) {
        engine::Log::Info(std::string("远程配置已关闭 remote configuration off (") +
                          (base.empty() ? "no server address set" : "no HTTP client") +
                          "): built-in defaults apply");
        // Being switched off is no failure, but the announced load must still be finished.
        CheckAsyncLoadDone();
        return;
    }
    if (!StartsWithNoCase(base, "http://") && !StartsWithNoCase(base, "https://")) {
        Fail("refused address '" + base + "': it must start with http:// or https://");
        return;
    }
    while (!base.empty() && base.back() == '/') base.pop_back();
    // Trailing slashes have been cut, so an address with or without them gives the same request.
    requestUrl_ = base + kRequestPath;
    // The callback carries a bare `this` and may run late; the weak pointer lets it notice that
    // alive_ is gone before it touches a member.
    std::weak_ptr<bool> alive = alive_;
    env.http->Get(requestUrl_, requestOptions, [this, alive](const engine::HttpResponse& response) {
        if (alive.expired()) return;
        OnAnswer(response);
    });
}

// `out` and `dataText` are written only after the last check, so on false they are unchanged and
// `error` holds the reason.
bool BMSServices::ParseAnswer(const std::string& body, BMSConfig& out, std::string& dataText,
                              std::string& error) {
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
    // A conversion that throws halfway spoils only this local record.
    BMSConfig config;
    try {
        config = data->get<BMSConfig>();
    } catch (const engine::Json::exception& e) {
        error = std::string("\"data\" does not fit the record: ") + e.what();
        return false;
    }
    if (std::string problem = ShapeProblem(config); !problem.empty()) {
        error = "\"data\" does not fit the record: " + problem;
        return false;
    }
    out = std::move(config);
    dataText = data->dump();
    return true;
}

void BMSServices::OnAnswer(const engine::HttpResponse& response) {
    // Tested before the status, which means nothing when no answer came.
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
    if (!ParseAnswer(response.body, config, dataText, error)) {
        Fail(error);
        return;
    }
    bmsConfig = std::move(config);
    remoteFields.clear();
    // Names come from the data sent, because a BMSConfig has each member whether or not the server
    // gave it.
    if (std::optional<engine::Json> data = engine::ParseJson(dataText))
        for (auto it = data->begin(); it != data->end(); ++it) remoteFields.insert(it.key());
    engine::Log::Error("获取的Bms: " + dataText);
    CheckAsyncLoadDone();
}

void BMSServices::Fail(const std::string& reason) {
    engine::Log::Error("获取Bms失败 remote configuration not used, built-in defaults apply: " + reason);
    bmsConfig = BMSConfig{};
    remoteFields.clear();
    // A failure also finishes the load, so the game goes on with the defaults.
    CheckAsyncLoadDone();
}
