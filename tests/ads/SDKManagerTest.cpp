// The advert, analytics and attribution front: start-up order, load retries, the reward callback,
// the toast when nothing is ready, debug-gated logging and tracking authorisation.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "ads/LocalAdvertProvider.h"
#include "ads/SDKManager.h"
#include "engine/core/Log.h"
#include "support/GameFixture.h"
#include "tables/BMSServices.h"
#include "tables/LanguageServices.h"
#include "ui/base/UIManager.h"

namespace {

/// An advertising SDK whose notifications the test sends by hand.
class FakeAdverts : public AdvertProvider {
  public:
    // Keeps a reference to the scene's scheduler, so the clock must outlive this fake; it is read
    // to stamp the loads.
    explicit FakeAdverts(engine::rx::Scheduler& clock) : clock_(clock) {}
    void Initialize(CallBack<> onInitialized) override {
        ++initializeCalls;
        // Stored before the check below because FinishInit takes the callback from pendingInit.
        // With initializeAtOnce set, the front therefore hears back while its own Initialize call
        // is still running.
        pendingInit = std::move(onInitialized);
        if (initializeAtOnce) FinishInit();
    }
    void SetListener(AdFormat format, const std::string& id, AdUnitListener l) override {
        formats[id] = format;
        listeners[id] = std::move(l);
    }
    // After this, Of(id) throws and the listener's notifications can no longer be sent, which is
    // how a test sees that the front has unsubscribed.
    void RemoveListener(const std::string& id) override { listeners.erase(id); }
    // Only records the request. No load ever succeeds or fails by itself: the test calls loaded or
    // loadFailed, and fills `ready` separately.
    void Load(const std::string& id) override { loads.push_back({id, clock_.Now()}); }
    bool IsReady(const std::string& id) const override { return ready.count(id) > 0; }
    void Show(const std::string& id) override {
        shows.push_back(id);
        // Showing uses the advert up, so a test that shows the same unit twice has to insert it
        // into `ready` again.
        ready.erase(id);
    }

    void FinishInit() {
        // The callback is moved into a local before it runs, so one stored meanwhile in
        // pendingInit would not overwrite the one being executed. With nothing pending the call
        // does nothing.
        if (auto cb = std::move(pendingInit)) cb();
    }
    int LoadCount(const std::string& id) const {
        int n = 0;
        for (auto& l : loads) n += l.first == id;
        return n;
    }
    // Throws std::out_of_range when the unit has no listener. The returned reference stays valid
    // while other units are added or removed, because map nodes do not move, and ends with
    // RemoveListener for this id.
    AdUnitListener& Of(const std::string& id) { return listeners.at(id); }

    // Read inside Initialize, so a test that wants to hold the SDK back must clear it before
    // FrontGame::Start.
    bool initializeAtOnce = true;
    int initializeCalls = 0;
    CallBack<> pendingInit;
    std::map<std::string, AdFormat> formats;
    std::map<std::string, AdUnitListener> listeners;
    // Unit and clock time of each Load, in call order; the start-up test relies on that order.
    std::vector<std::pair<std::string, double>> loads;
    std::set<std::string> ready;
    std::vector<std::string> shows;

  private:
    engine::rx::Scheduler& clock_;
};

// Writes requests, initialisation and events into one list, so a test can check their order
// relative to each other and not just that they happened.
class RecordingAnalytics : public AnalyticsSink {
  public:
    bool AsksTrackingAuthorization() const override { return asks; }
    void RequestTrackingAuthorization(TrackingAuthorizationListener& l) override {
        calls.push_back("request");
        // Not owned: the listener belongs to the caller and must still exist when the test sends
        // its answer through this pointer.
        listener = &l;
    }
    void Initialize() override { calls.push_back("init"); }
    void DesignEvent(const std::string& name) override { calls.push_back("event:" + name); }
    bool asks = false;
    TrackingAuthorizationListener* listener = nullptr;
    std::vector<std::string> calls;
};

class RecordingAttribution : public AttributionService {
  public:
    void Start(const std::string& token, AttributionEnvironment e) override {
        // Token and environment are joined by a slash, so one string comparison checks both.
        starts.push_back(token + "/" + AttributionEnvironmentName(e));
    }
    std::vector<std::string> starts;
};

constexpr const char* kInterstitial = "3f0a7e24b9d1c605";
constexpr const char* kRewarded = "a91e5f07d2c83b46";
// The same text goes into the language table as entry 20012, and the tests find the toast by
// counting it in the log.
constexpr const char* kNoAdvertCN = "视频还没准备好";

/// A launcher with the remote configuration, the language table and the window manager, the front
/// in the scene, and the three platform services as fakes (any of them can be left out).
class FrontGame {
  public:
    // Only wires things up; nothing is launched until Start. Tests use the gap between the two to
    // change settings or the fakes, since changes to start-up behaviour made later would come too
    // late.
    explicit FrontGame(bool withAdverts = true, bool withAnalytics = true, bool withAttribution = true,
                       bool asksTracking = false) {
        // The table is written before the fixture is built on this folder, so it is there when the
        // launcher loads its tables.
        content.Write("tables/Store_LanguageConfig.json", std::string(R"([{"ID":"20012","Chinese":")") +
                                                              kNoAdvertCN + R"(","English":"No video"}])");
        game = std::make_unique<GameFixture>(content.Path());
        // Needs the fixture's scene for its clock, hence made after `game`.
        adverts = std::make_unique<FakeAdverts>(game->scene.scheduler());
        analytics.asks = asksTracking;
        // A service that is left out keeps its environment pointer as the fixture set it; the fake
        // still exists but the front never sees it.
        if (withAdverts) game->env.adverts = adverts.get();
        if (withAnalytics) game->env.analytics = &analytics;
        if (withAttribution) game->env.attribution = &attribution;
    }

    /// Starts the launcher; the front's Init runs on the launcher's first frame.
    void Start(std::function<void(engine::Scene&)> extra = nullptr) {
        game->Launch({Make<BMSServices>(), Make<LanguageServices>()}, [this, extra](engine::Scene& scene) {
            scene.CreateObject("UIManager").AddComponent<UIManager>();
            front = &scene.CreateObject("SDKManager").AddComponent<SDKManager>();
            if (extra) extra(scene);
        });
        // `front` is filled in by the scene callback above, so the reference can be taken only
        // after Launch. It has to be set before the frames run, because the front's Init happens
        // on the first one.
        game->launcher->sdkManager = engine::Ref<SDKManager>(front);
        ASSERT_TRUE(game->RunUntilLoaded());
    }

    /// Moves the clock on by `seconds` and fires what has come due.
    void Advance(double seconds) {
        // The two steps belong together: the first only moves the time, the second runs the timers
        // that are now due. No scene frame is run.
        game->scene.scheduler().AdvanceClock(seconds);
        game->scene.scheduler().RunDue();
    }
    // Usable only after Start, which hands the service to the launcher.
    BMSServices& bms() { return *game->launcher->GetService<BMSServices>(); }

    TempDir content;
    std::unique_ptr<GameFixture> game;
    std::unique_ptr<FakeAdverts> adverts;
    RecordingAnalytics analytics;
    RecordingAttribution attribution;
    // Null until Start, owned by the scene, and dangling once its object has been destroyed.
    SDKManager* front = nullptr;
};

}  // namespace

// Holding the SDK's answer back splits start-up in two. Attribution and both loads wait for that
// answer, while analytics starts without it.
TEST(SDKManagerStart, InitialisesAdvertsThenAttributionAndBothUnitsThenAnalytics) {
    FrontGame g;
    g.adverts->initializeAtOnce = false;
    g.Start();
    EXPECT_EQ(SDKManager::ins, g.front);
    EXPECT_EQ(g.adverts->initializeCalls, 1);
    EXPECT_TRUE(g.adverts->loads.empty()) << "nothing loads before the SDK reports it is ready";
    EXPECT_TRUE(g.attribution.starts.empty());
    EXPECT_EQ(g.analytics.calls, (std::vector<std::string>{"init", "event:Crazed_Eenter"}));

    // From here attribution starts first in the front's callback, then the interstitial and the
    // rewarded unit each load once.
    g.adverts->FinishInit();
    EXPECT_EQ(g.attribution.starts, std::vector<std::string>{"b3rmq7vdhz2t/production"});
    ASSERT_EQ(g.adverts->loads.size(), 2u);
    EXPECT_EQ(g.adverts->loads[0].first, kInterstitial);
    EXPECT_EQ(g.adverts->loads[1].first, kRewarded);
    EXPECT_EQ(g.adverts->formats.at(kInterstitial), AdFormat::Interstitial);
    EXPECT_EQ(g.adverts->formats.at(kRewarded), AdFormat::Rewarded);
}

// The settings are replaced between construction and Start, so the front must read them at
// start-up and not hold ids of its own.
TEST(SDKManagerStart, AdUnitsAndTokenComeFromTheBuildSettings) {
    FrontGame g;
    g.game->env.settings.rewardedAdsID = "rewarded-x";
    g.game->env.settings.interstitialID = "inter-y";
    g.game->env.settings.attributionAppToken = "tok123456789";
    g.Start();
    EXPECT_EQ(g.adverts->LoadCount("rewarded-x"), 1);
    EXPECT_EQ(g.adverts->LoadCount("inter-y"), 1);
    EXPECT_EQ(g.attribution.starts, std::vector<std::string>{"tok123456789/production"});
}

// With all three services absent, start-up, an event and both show calls must still return
// normally.
TEST(SDKManagerStart, CopesWithoutAnyPlatformService) {
    FrontGame g(false, false, false);
    engine::LogCapture log;
    g.Start();
    g.front->GAEvent("Tree_Get");
    bool ran = false;
    g.front->ShowRewardedAd([&] { ran = true; });
    g.front->ShowInterstitial();
    EXPECT_FALSE(ran);
    // One toast for each of the two show calls; start-up itself adds none.
    EXPECT_EQ(log.Count(kNoAdvertCN), 2) << "without adverts nothing is ever ready";
}

namespace {

struct TrackingCase {
    const char* name;
    // A pointer to member lets one test body send any of the listener's four answers.
    void (TrackingAuthorizationListener::*answer)();
};
// googletest finds this overload by the type's namespace, so it must stay beside TrackingCase;
// failures then print the name instead of raw bytes.
inline void PrintTo(const TrackingCase& c, std::ostream* os) {
    *os << c.name;
}

class TrackingAnswers : public ::testing::TestWithParam<TrackingCase> {};

}  // namespace

// When permission has to be asked for, initialisation waits for the answer, and a refusal starts
// it just as consent does. The opening event does not wait: it is already recorded while the
// request is open.
TEST_P(TrackingAnswers, EveryAnswerStartsAnalytics) {
    FrontGame g(true, true, true, /*asksTracking=*/true);
    g.Start();
    EXPECT_EQ(g.analytics.calls, (std::vector<std::string>{"request", "event:Crazed_Eenter"}));
    // Stops the test here if no request arrived, since the next line calls through this pointer.
    ASSERT_NE(g.analytics.listener, nullptr);
    (g.analytics.listener->*GetParam().answer)();
    EXPECT_EQ(g.analytics.calls.back(), "init");
}

// The last argument turns each case's name into the test's suffix, so the names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, TrackingAnswers,
    ::testing::Values(TrackingCase{"not_determined", &TrackingAuthorizationListener::OnTrackingNotDetermined},
                      TrackingCase{"restricted", &TrackingAuthorizationListener::OnTrackingRestricted},
                      TrackingCase{"denied", &TrackingAuthorizationListener::OnTrackingDenied},
                      TrackingCase{"authorized", &TrackingAuthorizationListener::OnTrackingAuthorized}),
    [](const ::testing::TestParamInfo<TrackingCase>& info) { return std::string(info.param.name); });

// --- retries ----------------------------------------------------------------------------------

TEST(SDKManagerRetry, DelaysDoubleFromTwoSecondsUpToSixtyFour) {
    // Attempts count from 1: the delay is 2 to the power of the attempt, held at 64. Attempt 5
    // gives 32, attempt 6 gives 64, and attempt 9 would give 512 but stays at 64.
    std::vector<double> got;
    for (int attempt = 1; attempt <= 9; ++attempt) got.push_back(SDKManager::RetryDelay(attempt));
    EXPECT_EQ(got, (std::vector<double>{2, 4, 8, 16, 32, 64, 64, 64, 64}));
}

namespace {
class RetryUnits : public ::testing::TestWithParam<const char*> {};
}  // namespace

// Runs for both units, as each has its own counter. Every round checks just before and just after
// the due time, so a retry that comes early fails as surely as one that never comes.
TEST_P(RetryUnits, FailedLoadsRetryAfterGrowingDelaysAndALoadResetsTheCount) {
    const std::string unit = GetParam();
    FrontGame g;
    g.Start();
    // Held for the whole test, which works because the front stays subscribed and the map entry
    // does not move.
    AdUnitListener& l = g.adverts->Of(unit);
    ASSERT_EQ(g.adverts->LoadCount(unit), 1);

    int expectedLoads = 1;
    for (double delay : {2.0, 4.0, 8.0}) {
        l.loadFailed("no fill");
        // For the first delay this goes to 1.99 s, where nothing may have loaded; the 0.02 s step
        // then reaches 2.01 s and the retry is due.
        g.Advance(delay - 0.01);
        EXPECT_EQ(g.adverts->LoadCount(unit), expectedLoads) << "not before " << delay << " s";
        g.Advance(0.02);
        // The expectation is raised before it is compared: 2, 3 and 4 loads after the three
        // rounds.
        EXPECT_EQ(g.adverts->LoadCount(unit), ++expectedLoads) << "retried after " << delay << " s";
    }
    // Without the reset the next failure would be the fourth in a row and wait 16 s; after a
    // successful load it waits 2 s again.
    l.loaded();
    l.loadFailed("no fill");
    g.Advance(1.99);
    EXPECT_EQ(g.adverts->LoadCount(unit), expectedLoads);
    g.Advance(0.02);
    EXPECT_EQ(g.adverts->LoadCount(unit), expectedLoads + 1) << "the count starts again at 2 s";
}

INSTANTIATE_TEST_SUITE_P(Units, RetryUnits, ::testing::Values(kInterstitial, kRewarded));

// The clock never moves here, so no retry fires. The counters rise when a failure is reported, not
// when the retry runs.
TEST(SDKManagerRetry, UnitsCountTheirFailuresApart) {
    FrontGame g;
    g.Start();
    for (int i = 0; i < 3; ++i) g.adverts->Of(kRewarded).loadFailed("x");
    g.adverts->Of(kInterstitial).loadFailed("x");
    EXPECT_EQ(g.front->rewardedAdsRetryAttempt, 3);
    EXPECT_EQ(g.front->interstitialRetryAttempt, 1);
}

// No Advance is needed: the second load is requested inside the notification itself, without a
// retry delay.
TEST(SDKManagerRetry, HiddenOrFailedDisplayLoadsTheNextAdvertAtOnce) {
    FrontGame g;
    g.Start();
    g.adverts->Of(kRewarded).hidden();
    EXPECT_EQ(g.adverts->LoadCount(kRewarded), 2);
    g.adverts->Of(kInterstitial).displayFailed("broken");
    EXPECT_EQ(g.adverts->LoadCount(kInterstitial), 2);
    AdUnitListener& l = g.adverts->Of(kRewarded);
    // The front may leave these notifications unset, so each is tested before the call. None of
    // them may trigger a load.
    for (auto* quiet : {&l.displayed, &l.clicked, &l.revenuePaid})
        if (*quiet) (*quiet)();
    EXPECT_EQ(g.adverts->LoadCount(kRewarded), 2);
}

// Leaves a 2 s retry waiting, destroys the front and moves 3 s on. The load count must stay at 1,
// as a timer that survived would run on a destroyed object.
TEST(SDKManagerRetry, PendingRetryStopsWhenTheFrontIsDestroyed) {
    FrontGame g;
    g.Start();
    g.adverts->Of(kRewarded).loadFailed("x");
    g.front->Owner().Destroy();
    // Destroy only marks the object; the flush carries it out, and `g.front` must not be used
    // afterwards.
    g.game->scene.FlushDestroys();
    EXPECT_EQ(SDKManager::ins, nullptr);
    EXPECT_EQ(g.adverts->listeners.count(kRewarded), 0u) << "the front unsubscribes";
    g.Advance(3);
    EXPECT_EQ(g.adverts->LoadCount(kRewarded), 1);
}

// --- rewarded adverts -------------------------------------------------------------------------

TEST(SDKManagerReward, CallbackRunsOnTheRewardNotificationOnly) {
    FrontGame g;
    g.Start();
    g.adverts->ready.insert(kRewarded);
    int granted = 0;
    g.front->ShowRewardedAd([&] { ++granted; });
    EXPECT_EQ(g.adverts->shows, std::vector<std::string>{kRewarded});
    EXPECT_EQ(granted, 0) << "showing grants nothing yet";
    g.adverts->Of(kRewarded).rewardReceived();
    EXPECT_EQ(granted, 1);
    g.adverts->Of(kRewarded).rewardReceived();
    EXPECT_EQ(granted, 1) << "the callback is cleared once it ran";
}

// `ready` is filled twice because the first Show emptied it. The front holds a single callback, so
// the second call replaces the first, which never runs.
TEST(SDKManagerReward, SecondCallBeforeTheRewardKeepsOnlyTheSecondCallback) {
    FrontGame g;
    g.Start();
    std::vector<int> granted;
    g.adverts->ready.insert(kRewarded);
    g.front->ShowRewardedAd([&] { granted.push_back(1); });
    g.adverts->ready.insert(kRewarded);
    g.front->ShowRewardedAd([&] { granted.push_back(2); });
    g.adverts->Of(kRewarded).rewardReceived();
    EXPECT_EQ(granted, std::vector<int>{2});
}

// Closing grants nothing by itself, yet it does request the next advert, taking the count from 1
// to 2.
TEST(SDKManagerReward, ClosingWithoutRewardKeepsTheCallbackForItsOwnReward) {
    FrontGame g;
    g.Start();
    int granted = 0;
    g.adverts->ready.insert(kRewarded);
    g.front->ShowRewardedAd([&] { ++granted; });
    g.adverts->Of(kRewarded).hidden();
    EXPECT_EQ(granted, 0);
    EXPECT_EQ(g.adverts->LoadCount(kRewarded), 2);
}

// The reward callback stores a new one while it is running. The front must therefore clear its
// stored callback before running it; clearing afterwards would wipe the second one and leave only
// 1 in the list.
TEST(SDKManagerReward, RewardThatStartsTheNextAdvertKeepsThatAdvertsCallback) {
    FrontGame g;
    g.Start();
    std::vector<int> granted;
    g.adverts->ready.insert(kRewarded);
    g.front->ShowRewardedAd([&] {
        granted.push_back(1);
        g.adverts->ready.insert(kRewarded);
        g.front->ShowRewardedAd([&] { granted.push_back(2); });
    });
    g.adverts->Of(kRewarded).rewardReceived();
    g.adverts->Of(kRewarded).rewardReceived();
    EXPECT_EQ(granted, (std::vector<int>{1, 2}));
}

// A call that finds nothing ready must not leave its callback behind, or a later reward would pay
// out for an advert the player never got.
TEST(SDKManagerReward, NothingReadyShowsTheToastAndDropsTheCallback) {
    FrontGame g;
    g.Start();
    engine::LogCapture log;
    int granted = 0;
    g.front->ShowRewardedAd([&] { ++granted; });
    EXPECT_TRUE(g.adverts->shows.empty());
    EXPECT_EQ(log.Count(kNoAdvertCN), 1);
    g.adverts->ready.insert(kRewarded);
    g.adverts->Of(kRewarded).rewardReceived();
    EXPECT_EQ(granted, 0) << "a dropped callback never runs";

    g.front->ShowInterstitial();
    EXPECT_EQ(log.Count(kNoAdvertCN), 2);
    g.adverts->ready.insert(kInterstitial);
    g.front->ShowInterstitial();
    // The rewarded unit became ready above but was not requested again, so the interstitial is the
    // only advert shown.
    EXPECT_EQ(g.adverts->shows, std::vector<std::string>{kInterstitial});
}

TEST(SDKManagerReward, ToastIsInTheGamesLanguage) {
    FrontGame g;
    // Set before Start, so the whole start-up already runs in English.
    g.game->env.settings.language = Language::EN;
    g.Start();
    engine::LogCapture log;
    g.front->ShowRewardedAd([] {});
    EXPECT_EQ(log.Count("No video"), 1);
    EXPECT_EQ(log.Count(kNoAdvertCN), 0);
}

// --- analytics and the debug log ----------------------------------------------------------------

TEST(SDKManagerDebug, DesignEventsAreLoggedOnlyWhenDebugIsOn) {
    FrontGame g;
    g.Start();
    // Any value above zero turns debugging on; 0 and -1 check that the limit is not simply "not
    // zero".
    for (int debug : {0, -1, 1, 2}) {
        // Changed on the running game, so the front has to look the value up at each call and not
        // keep a copy from start-up.
        g.bms().bmsConfig.Debug = debug;
        // A fresh capture for each pass makes the log counts below start from zero.
        engine::LogCapture log;
        g.analytics.calls.clear();
        g.front->GAEvent("UnlockMap_1");
        EXPECT_EQ(g.analytics.calls, std::vector<std::string>{"event:UnlockMap_1"})
            << "sent whatever Debug is";
        EXPECT_EQ(g.front->IsDebug(), debug > 0);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "GA 触发埋点: UnlockMap_1"), debug > 0 ? 1 : 0) << debug;
        g.front->LogError("diagnostic line");
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "diagnostic line"), debug > 0 ? 1 : 0);
    }
}
