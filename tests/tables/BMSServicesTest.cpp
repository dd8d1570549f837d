// The remote configuration against a loopback server: every outcome ends in a known record, with
// exactly one line saying what happened, and the service reports its load only then.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "framework/GameSettings.h"
#include "support/GameFixture.h"
#include "support/LoopbackServer.h"
#include "tables/BMSServices.h"
#include "tables/TablesTestKit.h"
#include "world/services/ChestServices.h"

using tables_test::ForeignErrors;
using tables_test::ForeignErrorText;
using tables_test::LaunchWith;

namespace {

/// A configuration server on 127.0.0.1 with a port of its own; answers what the test sets.
class ConfigServer {
  public:
    // The handler runs on the server's thread, while status, body and delayMs are plain fields.
    // Tests therefore set them before the game starts and sends its request, and read version and
    // appName after the load has ended.
    ConfigServer() {
        server_.Http().Get("/common/config/info",
                           [this](const httplib::Request& req, httplib::Response& res) {
                               // Counted before the delay, so a request the client gives up on is
                               // still seen.
                               ++requests;
                               version = req.get_param_value("version");
                               appName = req.get_param_value("app_name");
                               // Sleeps in steps of 10 ms and looks at stopping_ between them, so
                               // that tearing the server down does not have to sit out the rest of
                               // a 3000 ms delay.
                               for (int waited = 0; waited < delayMs && !stopping_; waited += 10)
                                   std::this_thread::sleep_for(std::chrono::milliseconds(10));
                               res.status = status;
                               res.set_content(body, "application/json");
                           });
        server_.Start();
    }
    ~ConfigServer() {
        // Must come before Stop(), which waits for the server's thread and so for a handler that
        // is still delaying.
        stopping_ = true;
        server_.Stop();
    }
    std::string Url() const { return server_.Url(); }

    int status = 200;
    // The default answer is valid but sends no fields.
    std::string body = R"({"code": 0, "data": {}})";
    int delayMs = 0;
    std::atomic<int> requests{0};
    std::string version, appName;

  private:
    std::atomic<bool> stopping_{false};
    test_support::LoopbackServer server_;
};

/// A loopback port that is bound but never listened on: connecting to it is refused.
class RefusingPort {
  public:
    // Port 0 lets the system pick a free port, and getsockname reads back which one it was. The
    // socket stays open without listening, so the port remains taken for as long as this object
    // lives.
    RefusingPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~RefusingPort() { ::close(fd_); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

  private:
    int fd_ = -1;
    int port_ = 0;
};

/// Starts a game with only the remote configuration, against `url`.
class BmsGame {
  public:
    // `game` is declared before `http` because the client is built on the game's dispatcher. The
    // address and the client are put into env before the launch, as the service gets them from
    // there.
    explicit BmsGame(const std::string& url, engine::HttpOptions options = {}) : http(game.dispatcher) {
        game.env.settings.remoteConfigUrl = url;
        game.env.http = &http;
        // The options are captured by value: the factory is stored and may be called after the
        // constructor's argument is gone.
        LaunchWith(game, {[options] { return std::make_unique<BMSServices>(options); }});
        bms = game.launcher->GetService<BMSServices>();
    }
    // Bounded at 120 frames, so a load that does not end shows up as false and not as a hang.
    bool Load() { return game.RunUntilLoaded(120); }

    GameFixture game;
    engine::HttpClient http;
    BMSServices* bms = nullptr;
};

// The numbers are written out so that a changed default in BMSConfig is noticed; comparing with a
// fresh BMSConfig alone would follow the change. The JSON comparison at the end covers the fields
// not spelled out, such as ChestTime.
void ExpectDefaults(const BMSConfig& c) {
    const BMSConfig d;
    EXPECT_EQ(c.FreeChestRangeWeights, 30);
    EXPECT_EQ(c.ChestRangeWeights, 30);
    EXPECT_EQ(c.FreeChestRange, (std::vector<int>{20, 50}));
    EXPECT_EQ(c.ChestRange, (std::vector<int>{100, 200}));
    EXPECT_EQ(c.FreeChestRangeItem, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(c.ChestRangeItemWeights, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(c.Debug, 0);
    EXPECT_EQ(c.DroneAD, 0);
    EXPECT_EQ(c.ADjili, 1);
    EXPECT_EQ(engine::Json(c), engine::Json(d));
}

struct FailureCase {
    const char* name;
    int status;
    const char* body;
    const char* wantFragment;  // names the failure in the one error line
};

/// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class BmsFailure : public ::testing::TestWithParam<FailureCase> {};

// Runs once per row of the table below. Whatever the server answers, the load has to end, with the
// defaults in place and the cause in the log.
TEST_P(BmsFailure, KeepsTheDefaultsWithOneErrorNamingTheFailure) {
    const FailureCase& c = GetParam();
    ConfigServer server;
    server.status = c.status;
    server.body = c.body;
    // Created before the game, so that lines logged during the launch are caught too.
    engine::LogCapture log;
    BmsGame g(server.Url());
    EXPECT_FALSE(g.bms->asyncLoadDone);
    ASSERT_TRUE(g.Load());
    EXPECT_EQ(server.requests, 1);
    ExpectDefaults(g.bms->bmsConfig);
    // Together with the next two counts this ties everything to one line: with a single foreign
    // error in the log, the failure text and the case's fragment have to stand in it together.
    ASSERT_EQ(ForeignErrors(log), 1) << ForeignErrorText(log);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "获取Bms失败"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, c.wantFragment), 1) << ForeignErrorText(log);
    EXPECT_EQ(log.Count("获取的Bms: "), 0);
    EXPECT_TRUE(g.bms->remoteFields.empty()) << "the chests keep the content settings";
    // The defaults seen through the accessors: ADjili 1 makes the free reward a video, and DroneAD
    // 0 leaves the drone's free level-up off.
    EXPECT_TRUE(g.bms->FreeRewardIsVideo());
    EXPECT_FALSE(g.bms->DroneFreeLevelUpIsActive());
}

// The http_500 row carries a well-formed body with DroneAD 1, so it also shows that a bad status
// outweighs a usable body. The last function turns each row's name into the test's name, which is
// why the names hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, BmsFailure,
    ::testing::Values(FailureCase{"http_500", 500, R"({"data": {"DroneAD": 1}})", "HTTP status 500"},
                      FailureCase{"http_404", 404, "missing", "HTTP status 404"},
                      FailureCase{"not_json", 200, "<html>maintenance</html>", "not JSON"},
                      FailureCase{"not_an_object", 200, R"([1, 2])", "not a JSON object"},
                      FailureCase{"no_data", 200, R"({"code": 0, "msg": "ok"})", "no member \"data\""},
                      FailureCase{"data_null", 200, R"({"data": null})", "\"data\" is not a JSON object"},
                      FailureCase{"data_array", 200, R"({"data": [1]})", "\"data\" is not a JSON object"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(BmsServices, PartialDataChangesOnlyItsFieldsAndIsLogged) {
    ConfigServer server;
    server.body = R"({"code": 0, "data": {"DroneAD": 1, "Unknown": true}})";
    engine::LogCapture log;
    BmsGame g(server.Url() + "/");  // a trailing slash on the base address is not doubled
    ASSERT_TRUE(g.Load());
    // The handler is registered for the exact path /common/config/info. A doubled slash would miss
    // it and leave the count at 0.
    EXPECT_EQ(server.requests, 1);
    EXPECT_EQ(server.version, TARNWICK_VERSION) << "the game's own version";
    EXPECT_EQ(server.appName, "tarnwick_hw_az");
    // Expected record: the defaults with one field changed. The unknown member must leave no trace
    // in it.
    BMSConfig want;
    want.DroneAD = 1;
    EXPECT_EQ(engine::Json(g.bms->bmsConfig), engine::Json(want));
    EXPECT_TRUE(g.bms->DroneFreeLevelUpIsActive());
    // The line reporting a successful answer is itself logged at error level, so success also
    // counts as one foreign error.
    EXPECT_EQ(ForeignErrors(log), 1) << ForeignErrorText(log);
    // Only the content of "data" is logged, in compact form; "code" from the surrounding answer is
    // absent.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, R"(获取的Bms: {"DroneAD":1,"Unknown":true})"), 1);
    // Holds the names of the members as sent, including one that BMSConfig has no field for.
    EXPECT_EQ(g.bms->remoteFields, (std::set<std::string>{"DroneAD", "Unknown"}));
}

// The server sends values for the advert chest only. Each source has its own numbers, so a result
// tells where it came from: the free chest must show 7 and 5 to 15 from the settings, the advert
// chest 12 and 40 to 60 from the server. The built-in 30, 20 to 50 and 100 to 200 must not appear
// at all.
TEST(BmsServices, TheChestsTakeTheChancesTheServerSentAndTheContentSettingsForTheRest) {
    ConfigServer server;
    server.body = R"({"data": {"ChestRangeWeights": 12, "ChestRange": [40, 60]}})";
    GameFixture game;
    engine::HttpClient client(game.dispatcher);
    game.env.settings.remoteConfigUrl = server.Url();
    game.env.http = &client;
    game.env.settings.chestFreeWeight = 7;
    game.env.settings.chestAdvertWeight = 4;
    game.env.settings.chestFreeRange = {5, 15};
    game.env.settings.chestAdvertRange = {20, 40};
    // The chest service reads the save too: this one launch has the whole game's services.
    game.Launch(
        {[] { return std::make_unique<BMSServices>(); }, [] { return std::make_unique<ChestServices>(); }});
    ASSERT_TRUE(game.RunUntilLoaded(120));
    ChestServices* chests = game.launcher->GetService<ChestServices>();
    // An assertion that stops the test, because the lines below index both entries.
    ASSERT_EQ(chests->chestDatas.size(), 2u);
    EXPECT_EQ(chests->chestDatas[0].weights, 7);
    EXPECT_EQ(chests->chestDatas[0].mathRange, (std::vector<int>{5, 15}));
    EXPECT_EQ(chests->chestDatas[1].weights, 12);
    EXPECT_EQ(chests->chestDatas[1].mathRange, (std::vector<int>{40, 60}));
}

// A chest range of negative percentages once reached the chests, which then took gold away: the
// server's chest values are held to the content settings' ranges, and a value that does not fit
// falls back alone, so the chests take the content settings' value for it.
TEST(BmsServices, AChestValueOutOfRangeFallsBackAloneToTheContentSettings) {
    ConfigServer server;
    // One answer mixes a weight that fits, a range that does not and an unrelated field, to show
    // that only the range is dropped.
    server.body = R"({"data": {"ChestRangeWeights": 12, "ChestRange": [-50, -10], "DroneAD": 1}})";
    GameFixture game;
    engine::HttpClient client(game.dispatcher);
    game.env.settings.remoteConfigUrl = server.Url();
    game.env.http = &client;
    game.env.settings.chestAdvertRange = {20, 40};
    engine::LogCapture log;
    game.Launch(
        {[] { return std::make_unique<BMSServices>(); }, [] { return std::make_unique<ChestServices>(); }});
    ASSERT_TRUE(game.RunUntilLoaded(120));
    ChestServices* chests = game.launcher->GetService<ChestServices>();
    ASSERT_EQ(chests->chestDatas.size(), 2u);
    EXPECT_EQ(chests->chestDatas[1].weights, 12);
    // This is the settings' range. The default in BMSConfig, 100 to 200, would mean that the
    // refused member still counted as sent by the server.
    EXPECT_EQ(chests->chestDatas[1].mathRange, (std::vector<int>{20, 40}));
    EXPECT_TRUE(game.launcher->GetService<BMSServices>()->DroneFreeLevelUpIsActive());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "member 'ChestRange' must be [low, high] percentages"), 1)
        << ForeignErrorText(log);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "[-50,-10]"), 1) << "the value is named";
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "获取Bms失败"), 0) << "the rest of the answer is used";
}

// The checked values all differ from the defaults, for example 10 against 30 for
// FreeChestRangeWeights. Each item list is as long as its list of weights, one entry for the free
// chest and two for the other, since lists of unequal length would fall back.
TEST(BmsServices, FullDataReplacesEveryField) {
    ConfigServer server;
    server.body =
        R"({"data": {"FreeChestRangeWeights": 10, "FreeChestRange": [5, 6], "FreeChestRangeItem": [1],
                     "FreeChestRangeItemWeights": [4], "ChestRangeWeights": 70, "ChestRange": [150, 300],
                     "ChestRangeItem": [0, 2], "ChestRangeItemWeights": [2, 3], "ChestTime": 9, "Debug": 2,
                     "DroneAD": -1, "ADjili": 0}})";
    BmsGame g(server.Url());
    ASSERT_TRUE(g.Load());
    const BMSConfig& c = g.bms->bmsConfig;
    EXPECT_EQ(c.FreeChestRangeWeights, 10);
    EXPECT_EQ(c.FreeChestRange, (std::vector<int>{5, 6}));
    EXPECT_EQ(c.ChestRangeItem, (std::vector<int>{0, 2}));
    EXPECT_EQ(c.Debug, 2);
    EXPECT_FALSE(g.bms->FreeRewardIsVideo());        // ADjili 0
    EXPECT_TRUE(g.bms->DroneFreeLevelUpIsActive());  // DroneAD -1 is not 0
}

// No server answers here, so this covers the path without any HTTP status: the load must still
// end, and the error must name the address that was tried.
TEST(BmsServices, RefusedConnectionKeepsTheDefaults) {
    RefusingPort port;
    engine::LogCapture log;
    BmsGame g(port.Url());
    ASSERT_TRUE(g.Load());
    ExpectDefaults(g.bms->bmsConfig);
    ASSERT_EQ(ForeignErrors(log), 1) << ForeignErrorText(log);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "获取Bms失败"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no answer from " + port.Url()), 1) << ForeignErrorText(log);
}

// The server accepts the connection but holds its answer for 3 s, so the total limit of 0.3 s is
// the one that ends the request. The body sets DroneAD to 1, so an answer used in spite of the
// time-out would fail ExpectDefaults.
TEST(BmsServices, SlowServerRunsIntoTheTimeOut) {
    ConfigServer server;
    server.body = R"({"data": {"DroneAD": 1}})";
    server.delayMs = 3000;
    engine::HttpOptions quick;
    quick.connectTimeoutSeconds = 0.5;
    quick.totalTimeoutSeconds = 0.3;
    engine::LogCapture log;
    BmsGame g(server.Url(), quick);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(g.Load());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The bound lies well above the 0.3 s limit, to leave room on a slow machine, and below the
    // server's 3 s.
    EXPECT_LT(seconds, 2.5);  // the answer would have come after 3 s
    ExpectDefaults(g.bms->bmsConfig);
    ASSERT_EQ(ForeignErrors(log), 1) << ForeignErrorText(log);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "获取Bms失败"), 1);
}

TEST(BmsServices, EmptyAddressSendsNothingAndSaysSo) {
    ConfigServer server;
    engine::LogCapture log;
    BmsGame g("");
    // Nothing has to be waited for, so the service is done as soon as the launch returns, before
    // Load runs a frame.
    EXPECT_TRUE(g.bms->asyncLoadDone);
    ASSERT_TRUE(g.Load());
    EXPECT_EQ(server.requests, 0);
    ExpectDefaults(g.bms->bmsConfig);
    // An empty address is a choice and not a failure, so it is reported at info level and adds no
    // error.
    EXPECT_EQ(ForeignErrors(log), 0) << ForeignErrorText(log);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "remote configuration off"), 1);
}

TEST(BmsServices, AddressWithAnotherSchemeIsRefusedWithoutARequest) {
    // The third address has no scheme at all. Server, log and game are made anew in each round, so
    // the counts start from zero every time.
    for (const std::string url : {"ftp://127.0.0.1", "file:///tmp/config", "127.0.0.1:8080"}) {
        ConfigServer server;
        engine::LogCapture log;
        BmsGame g(url);
        ASSERT_TRUE(g.Load());
        EXPECT_EQ(server.requests, 0);
        ExpectDefaults(g.bms->bmsConfig);
        ASSERT_EQ(ForeignErrors(log), 1) << ForeignErrorText(log);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "must start with http:// or https://"), 1);
    }
}

// The 200 ms delay leaves a stretch after the launch in which the request is surely open, and the
// service must not report done during it. Debug 1 then shows that the record was already filled
// when it did.
TEST(BmsServices, LoadIsReportedOnlyWhenTheAnswerIsIn) {
    ConfigServer server;
    server.body = R"({"data": {"Debug": 1}})";
    server.delayMs = 200;
    BmsGame g(server.Url());
    EXPECT_FALSE(g.bms->asyncLoadDone);
    ASSERT_TRUE(g.Load());
    EXPECT_TRUE(g.bms->asyncLoadDone);
    EXPECT_EQ(g.bms->bmsConfig.Debug, 1);
}

// Calls the parser directly, without server or game. ParseAnswer returns true although a member is
// unusable: that member goes into `problems` and keeps its default, while `error` is for an answer
// that is refused as a whole.
TEST(BmsAnswer, EachMemberThatDoesNotFitFallsBackAloneWithAnErrorNamingIt) {
    struct Case {
        const char* data;
        const char* problem;  ///< a part of the one error line
        // Can name two members for one problem, because an item list and its weights are only
        // usable as a pair and fall back together.
        std::vector<const char*> fallenBack;
    };
    // Each row also sends DroneAD 1, the witness that the rest of the answer survives. The rows
    // cover wrong types, numbers too large for an int (1e30), ranges that are too short, negative,
    // reversed or too high, and item lists that do not match their weights.
    const Case cases[] = {
        {R"({"DroneAD": 1, "ADjili": "yes"})",
         "member 'ADjili' must be a whole number, not \"yes\"",
         {"ADjili"}},
        {R"({"DroneAD": 1, "Debug": 1e30})", "member 'Debug'", {"Debug"}},
        {R"({"DroneAD": 1, "ChestRange": 5})", "member 'ChestRange'", {"ChestRange"}},
        {R"({"DroneAD": 1, "FreeChestRange": [20]})", "member 'FreeChestRange'", {"FreeChestRange"}},
        {R"({"DroneAD": 1, "FreeChestRange": [-5, -1]})", "not [-5,-1]", {"FreeChestRange"}},
        {R"({"DroneAD": 1, "ChestRange": [300, 200]})", "member 'ChestRange'", {"ChestRange"}},
        {R"({"DroneAD": 1, "ChestRange": [100, 5000]})", "high <= 1000", {"ChestRange"}},
        {R"({"DroneAD": 1, "FreeChestRangeWeights": -3})",
         "from 0 to 100, not -3",
         {"FreeChestRangeWeights"}},
        {R"({"DroneAD": 1, "ChestRangeWeights": 101})", "member 'ChestRangeWeights'", {"ChestRangeWeights"}},
        {R"({"DroneAD": 1, "ChestTime": 100000})", "member 'ChestTime'", {"ChestTime"}},
        {R"({"DroneAD": 1, "ChestTime": -1})", "member 'ChestTime'", {"ChestTime"}},
        {R"({"DroneAD": 1, "ChestRangeItem": [0, 1, 7]})", "resource kinds", {"ChestRangeItem"}},
        {R"({"DroneAD": 1, "FreeChestRangeItemWeights": [1, -2, 1]})",
         "member 'FreeChestRangeItemWeights'",
         {"FreeChestRangeItemWeights"}},
        {R"({"DroneAD": 1, "ChestRangeItem": [0, 1], "ChestRangeItemWeights": [1]})",
         "differ in length",
         {"ChestRangeItem", "ChestRangeItemWeights"}},
        {R"({"DroneAD": 1, "FreeChestRangeItemWeights": [0, 0, 0]})",
         "are all 0",
         {"FreeChestRangeItem", "FreeChestRangeItemWeights"}},
    };
    const engine::Json defaults = BMSConfig{};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        BMSConfig config;
        std::string text, error;
        std::vector<std::string> problems;
        ASSERT_TRUE(BMSServices::ParseAnswer(std::string(R"({"data": )") + c.data + "}", config, text, error,
                                             &problems))
            << error;
        // One problem per row even where two members fall back: items [0, 1] with weights [1] give
        // a single message about the lengths.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
        EXPECT_EQ(config.DroneAD, 1) << "the rest of the answer is kept";
        const engine::Json got = config;
        for (const char* member : c.fallenBack) {
            EXPECT_EQ(got[member], defaults[member]) << member;
            // `text` is the record of what was accepted. This is a plain substring search, so
            // "ChestRange" would also be found inside "ChestRangeWeights"; the rows avoid that by
            // sending no other member with such a name.
            EXPECT_EQ(text.find(member), std::string::npos) << "a fallen-back member is not taken as sent";
        }
    }
}

// The chest values mean the same in content/settings.json and from the server: one set of ranges.
TEST(BmsAnswer, TheServerAndTheContentSettingsHoldTheChestValuesToTheSameRanges) {
    struct Case {
        const char* setting;
        const char* member;
        const char* value;
        bool fits;
    };
    // Most rows sit on or just past a limit: 100 fits as a weight and 101 does not, 1000 fits as
    // the top of a range and 1001 does not, 3600 fits as a lifetime and 3601 does not. A range
    // must also not run backwards, as [6, 5] does, and 2.5 fails for not being whole.
    const Case cases[] = {
        {"chestFreeWeight", "FreeChestRangeWeights", "0", true},
        {"chestFreeWeight", "FreeChestRangeWeights", "100", true},
        {"chestFreeWeight", "FreeChestRangeWeights", "-1", false},
        {"chestAdvertWeight", "ChestRangeWeights", "101", false},
        {"chestAdvertWeight", "ChestRangeWeights", "2.5", false},
        {"chestFreeRange", "FreeChestRange", "[0, 1000]", true},
        {"chestFreeRange", "FreeChestRange", "[-10, 5]", false},
        {"chestAdvertRange", "ChestRange", "[5, 1001]", false},
        {"chestAdvertRange", "ChestRange", "[6, 5]", false},
        {"chestLifetime", "ChestTime", "3600", true},
        {"chestLifetime", "ChestTime", "3601", false},
        {"chestLifetime", "ChestTime", "-30", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " " + c.value);
        engine::Json settings = engine::Json::parse(
            R"({"chestFreeWeight": 4, "chestAdvertWeight": 2, "chestFreeRange": [4, 12], "chestAdvertRange": [8, 16]})");
        // Changes one value in settings that are otherwise fine, so an error can only come from
        // it. For chestLifetime, absent from the text above, this adds the member.
        settings[c.setting] = engine::Json::parse(c.value);
        std::string settingsError;
        GameSettings::FromJson(settings.dump(), &settingsError);
        // A value fits if the error text does not mention its setting. For 3601 the text must name
        // chestLifetime, so both sides are false and the check holds.
        EXPECT_EQ(settingsError.find(c.setting) == std::string::npos, c.fits) << settingsError;
        BMSConfig config;
        std::string text, error;
        std::vector<std::string> problems;
        ASSERT_TRUE(
            BMSServices::ParseAnswer(std::string(R"({"data": {")") + c.member + "\": " + c.value + "}}",
                                     config, text, error, &problems));
        // The server's side has to reach the same verdict for the same value. The message looks at
        // the list first, because it has no element 0 when the value fits.
        EXPECT_EQ(problems.empty(), c.fits) << (problems.empty() ? "" : problems[0]);
    }
}

// Leaves out the list of problems, which callers need not pass. A field that was not sent keeps
// its default, here ChestRangeWeights at 30, and `text` holds only what was sent.
TEST(BmsAnswer, ParsesWithoutTheNetwork) {
    BMSConfig c;
    std::string text, error;
    EXPECT_TRUE(BMSServices::ParseAnswer(R"({"data": {"ADjili": 0}})", c, text, error)) << error;
    EXPECT_EQ(c.ADjili, 0);
    EXPECT_EQ(c.ChestRangeWeights, 30);
    EXPECT_EQ(text, R"({"ADjili":0})");
    // An empty body is a failure and not an empty configuration, so the parser returns false and
    // says why.
    EXPECT_FALSE(BMSServices::ParseAnswer("", c, text, error));
    EXPECT_NE(error.find("not JSON"), std::string::npos);
}

}  // namespace
