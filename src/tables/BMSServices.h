#pragma once
// The remote configuration, fetched once at start; the built-in defaults whenever it is off,
// unreachable or unusable, so the game never depends on the server.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/net/HttpClient.h"
#include "framework/ServiceBase.h"
#include "tables/BMSConfig.h"

class BMSServices : public ServiceBase {
  public:
    TW_CLASS_NAME(BMSServices)

    /// Path and query appended to the server's base address; `version` is the game's own.
    static constexpr const char* kRequestPath =
        "/common/config/info?version=" TARNWICK_VERSION "&app_name=tarnwick_hw_az";

    /// `options`: the request's time-outs (3 s to connect, 5 s in all unless a test says otherwise).
    explicit BMSServices(engine::HttpOptions options = {}) : requestOptions(options) {}

    /// Starts the fetch; the service counts as loaded once its outcome is known.
    void Init() override;
    void OnStart() override {}

    bool FreeRewardIsVideo() const { return bmsConfig.ADjili > 0; }
    bool DroneFreeLevelUpIsActive() const { return bmsConfig.DroneAD != 0; }

    /// Reads an answer body: the configuration in its member "data", or nothing with the reason.
    /// Each member is checked alone (the chest values by the content settings' own ranges): one
    /// that does not fit keeps its default, is left out of `dataText` and adds a line to
    /// `memberProblems` naming it and its value.
    static bool ParseAnswer(const std::string& body, BMSConfig& out, std::string& dataText,
                            std::string& error, std::vector<std::string>* memberProblems = nullptr);

    BMSConfig bmsConfig;
    /// The members the server's "data" held; empty while the defaults apply. The chests take a
    /// member the server sent over the game's own content settings.
    std::set<std::string> remoteFields;
    engine::HttpOptions requestOptions;

  private:
    void OnAnswer(const engine::HttpResponse& response);
    void Fail(const std::string& reason);

    std::string requestUrl_;
    /// Lets an answer that arrives after the service is gone be dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
