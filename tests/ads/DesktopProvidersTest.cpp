// The desktop stand-ins for the advertising, analytics and attribution SDKs.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>

#include "ads/JsonlAnalyticsSink.h"
#include "ads/LocalAdvertProvider.h"
#include "ads/LoggedAttribution.h"
#include "ads/SDKManager.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "support/GameFixture.h"
#include "ui/base/UIManager.h"

namespace {

/// Every notification of one unit, in order.
struct Journal {
    // The callbacks capture this, so the Journal must stay alive and in place for as long as the
    // provider may notify it.
    AdUnitListener Listener() {
        AdUnitListener l;
        l.loaded = [this] { log.push_back("loaded"); };
        l.loadFailed = [this](const std::string&) { log.push_back("loadFailed"); };
        l.displayed = [this] { log.push_back("displayed"); };
        l.displayFailed = [this](const std::string&) { log.push_back("displayFailed"); };
        l.clicked = [this] { log.push_back("clicked"); };
        l.hidden = [this] { log.push_back("hidden"); };
        l.rewardReceived = [this] { log.push_back("reward"); };
        l.revenuePaid = [this] { log.push_back("revenue"); };
        return l;
    }
    std::vector<std::string> log;
};

// Runs the provider on a scheduler whose time moves only through Advance, so delays and countdowns
// can be tested to fractions of a second without waiting.
class LocalAdverts : public ::testing::Test {
  protected:
    void Advance(double s) {
        // Moving the clock and running what has come due are separate steps; both are needed
        // before a callback is seen.
        clock.AdvanceClock(s);
        clock.RunDue();
    }
    /// Subscribes and loads the unit, then waits for the load.
    void Ready(AdFormat format, const std::string& id, Journal& j) {
        // The listener goes in before the load, so that the load's answer reaches the journal as
        // its first entry.
        adverts.SetListener(format, id, j.Listener());
        adverts.Load(id);
        Advance(LocalAdvertProvider::kLoadDelay);
    }
    // Declared before adverts, which takes it in its constructor; members are built in this order
    // and destroyed in reverse.
    engine::rx::Scheduler clock;
    LocalAdvertProvider adverts{clock};
};

}  // namespace

TEST_F(LocalAdverts, LoadAnswersAfterAShortMoment) {
    Journal j;
    adverts.SetListener(AdFormat::Rewarded, "r", j.Listener());
    adverts.Load("r");
    adverts.Load("r");  // a second request while one is in flight is the same load
    // The answer must not come from inside Load itself, only once the clock has moved.
    EXPECT_FALSE(adverts.IsReady("r"));
    // The two steps stop 0.01 s before the delay and 0.01 s after it, which pins the moment of the
    // answer from both sides.
    Advance(LocalAdvertProvider::kLoadDelay - 0.01);
    EXPECT_FALSE(adverts.IsReady("r"));
    Advance(0.02);
    EXPECT_TRUE(adverts.IsReady("r"));
    EXPECT_EQ(j.log, std::vector<std::string>{"loaded"});
}

TEST_F(LocalAdverts, RewardArrivesWhenTheCountdownEnds) {
    Journal j;
    Ready(AdFormat::Rewarded, "r", j);
    adverts.Show("r");
    EXPECT_TRUE(adverts.IsShowing());
    EXPECT_EQ(adverts.ShowingAdUnit(), "r");
    EXPECT_FALSE(adverts.IsReady("r")) << "a shown advert is used up";
    EXPECT_DOUBLE_EQ(adverts.CountdownRemaining(), 5.0);
    // 4.5 s of the 5 s countdown pass without revenue or reward. The remaining 0.5 s brings both,
    // and they come before the hidden notice.
    Advance(4.5);
    EXPECT_NEAR(adverts.CountdownRemaining(), 0.5, 1e-9);
    EXPECT_EQ(j.log, (std::vector<std::string>{"loaded", "displayed"}));
    Advance(0.5);
    EXPECT_FALSE(adverts.IsShowing());
    EXPECT_EQ(j.log, (std::vector<std::string>{"loaded", "displayed", "revenue", "reward", "hidden"}));
}

TEST_F(LocalAdverts, ClosingEarlyGrantsNothing) {
    Journal j;
    Ready(AdFormat::Rewarded, "r", j);
    adverts.Show("r");
    Advance(3);
    adverts.Close();
    // Together with the 3 s before closing this makes 8 s, well past the original end at 5 s, so a
    // countdown still running after Close would show up in the journal.
    Advance(5);
    EXPECT_EQ(j.log, (std::vector<std::string>{"loaded", "displayed", "hidden"}));
    EXPECT_DOUBLE_EQ(adverts.CountdownRemaining(), 0.0);
}

TEST_F(LocalAdverts, InterstitialEndsWithoutReward) {
    Journal j;
    Ready(AdFormat::Interstitial, "i", j);
    adverts.Show("i");
    Advance(5);
    // The same 5 s that pay out a rewarded advert give neither a revenue nor a reward entry here.
    EXPECT_EQ(j.log, (std::vector<std::string>{"loaded", "displayed", "hidden"}));
}

TEST_F(LocalAdverts, ShowingWithoutALoadedAdvertFailsToDisplay) {
    Journal j;
    adverts.SetListener(AdFormat::Rewarded, "r", j.Listener());
    // Nothing was loaded and the clock does not move in this test, so the failure has to be
    // reported from within Show.
    adverts.Show("r");
    EXPECT_FALSE(adverts.IsShowing());
    EXPECT_EQ(j.log, std::vector<std::string>{"displayFailed"});
}

TEST_F(LocalAdverts, TestsCanMakeLoadsFailOrNeverAnswer) {
    Journal j;
    adverts.SetListener(AdFormat::Rewarded, "r", j.Listener());
    adverts.SetLoadsFail(true);
    adverts.Load("r");
    Advance(LocalAdvertProvider::kLoadDelay);
    EXPECT_EQ(j.log, std::vector<std::string>{"loadFailed"});
    EXPECT_FALSE(adverts.IsReady("r"));

    // Failing is switched off first, so that the silence that follows can only come from
    // SetNeverReady.
    adverts.SetLoadsFail(false);
    adverts.SetNeverReady(true);
    adverts.Load("r");
    Advance(60);
    // The one entry is left over from the first load: a minute later the second has neither
    // succeeded nor failed.
    EXPECT_EQ(j.log, std::vector<std::string>{"loadFailed"});
    EXPECT_FALSE(adverts.IsReady("r"));
}

TEST_F(LocalAdverts, RemovedListenerHearsNothing) {
    Journal j;
    adverts.SetListener(AdFormat::Rewarded, "r", j.Listener());
    adverts.Load("r");
    // The listener goes while the load is still in flight. The load itself carries on, so the
    // advert becomes ready although nobody is told.
    adverts.RemoveListener("r");
    Advance(LocalAdvertProvider::kLoadDelay);
    EXPECT_TRUE(j.log.empty());
    EXPECT_TRUE(adverts.IsReady("r"));
}

TEST(LocalAdvertsWithFront, RewardedAdvertGrantsThroughTheFrontAfterTheCountdown) {
    GameFixture game;
    // The provider uses the scene's own scheduler, so RunFrames drives its load delay and
    // countdown along with the rest of the game.
    LocalAdvertProvider adverts(game.scene.scheduler());
    // Set before Launch, so the provider is already in place when the SDKManager is created.
    game.env.adverts = &adverts;
    SDKManager* front = nullptr;
    game.Launch({}, [&](engine::Scene& scene) {
        scene.CreateObject("UIManager").AddComponent<UIManager>();
        front = &scene.CreateObject("SDKManager").AddComponent<SDKManager>();
    });
    // The pointer is filled in by the setup callback, so the launcher can only be given it after
    // Launch has returned.
    game.launcher->sdkManager = engine::Ref<SDKManager>(front);
    ASSERT_TRUE(game.RunUntilLoaded());
    game.RunFrames(70);  // past the load delay
    int granted = 0;
    front->ShowRewardedAd([&] { ++granted; });
    ASSERT_TRUE(adverts.IsShowing());
    // No grant after 290 frames and one after 310 brackets the 5 s countdown. At sixty frames a
    // second that is about 4.83 s and 5.17 s, so a different frame step needs different numbers.
    game.RunFrames(290);
    EXPECT_EQ(granted, 0);
    game.RunFrames(20);
    EXPECT_EQ(granted, 1);
    EXPECT_FALSE(adverts.IsShowing());
    // The test never calls Load, so an advert that is ready again shows that the next one was
    // requested without its help.
    game.RunFrames(70);
    EXPECT_TRUE(adverts.IsReady(game.env.settings.rewardedAdsID)) << "the next advert loaded after the close";
}

// --- analytics file ---------------------------------------------------------------------------

TEST(JsonlAnalytics, EachEventIsOneJsonLineWithNameAndTime) {
    TempDir dir;
    const std::string path = dir.Path() + "/analytics.jsonl";
    JsonlAnalyticsSink sink(path);
    sink.Initialize();
    // Times are whole seconds, so the checks below include both ends: all three readings may be
    // the same second.
    const long long before = static_cast<long long>(std::time(nullptr));
    sink.DesignEvent("Guide_1");
    sink.DesignEvent("Npc_Pickup_3");
    const long long after = static_cast<long long>(std::time(nullptr));

    // The sink is still open at this point, so each event has to reach the file without waiting
    // for the sink to be destroyed.
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    std::vector<std::string> names;
    for (const auto& line : lines) {
        // Searching backwards from position 0 can only match at the very start, which makes this a
        // test of the line's prefix.
        EXPECT_EQ(line.rfind(R"({"event":")", 0), 0u) << "name first, compact: " << line;
        auto j = engine::ParseJson(line);
        ASSERT_TRUE(j.has_value()) << line;
        names.push_back((*j)["event"].get<std::string>());
        long long t = (*j)["time"].get<long long>();
        EXPECT_GE(t, before);
        EXPECT_LE(t, after);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Guide_1", "Npc_Pickup_3"}));

    // A second run appends rather than replacing.
    JsonlAnalyticsSink again(path);
    // This sink is used without Initialize, so writing must not depend on that call. Two earlier
    // lines and this one make three.
    again.DesignEvent("Crazed_Eenter");
    std::ifstream in2(path);
    int count = 0;
    for (std::string line; std::getline(in2, line);) ++count;
    EXPECT_EQ(count, 3);
}

TEST(JsonlAnalytics, EventNamesAreEscaped) {
    TempDir dir;
    JsonlAnalyticsSink sink(dir.Path() + "/a.jsonl");
    sink.DesignEvent("odd \"name\"\nwith a break");
    std::ifstream in(dir.Path() + "/a.jsonl");
    std::string line;
    // Only the first line is read, so a line break written unescaped would cut the object short
    // and the parse would fail.
    std::getline(in, line);
    auto j = engine::ParseJson(line);
    ASSERT_TRUE(j.has_value());
    EXPECT_EQ((*j)["event"], "odd \"name\"\nwith a break");
}

TEST(JsonlAnalytics, UnwritableFileIsReportedOnce) {
    TempDir dir;
    // The folder is never created, so the file cannot be opened for either event, yet the two
    // failures may give only one error.
    JsonlAnalyticsSink sink(dir.Path() + "/missing-folder/analytics.jsonl");
    engine::LogCapture log;
    sink.DesignEvent("a");
    sink.DesignEvent("b");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "analytics"), 1);
}

// --- attribution ------------------------------------------------------------------------------

TEST(LoggedAttributionStart, LogsTheEnvironmentAndOnlyTheStartOfTheToken) {
    engine::LogCapture log;
    LoggedAttribution attribution;
    attribution.Start("b3rmq7vdhz2t", AttributionEnvironment::Production);
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find("production"), std::string::npos) << lines[0].text;
    // Finding the first three characters but not the first four fixes the visible part at exactly
    // three.
    EXPECT_NE(lines[0].text.find("b3r"), std::string::npos);
    EXPECT_EQ(lines[0].text.find("b3rm"), std::string::npos) << "never more than 3 characters of the token";
    // A token shorter than three characters is kept whole before the dots, so the mask must not
    // count on having three to take.
    EXPECT_EQ(LoggedAttribution::MaskToken("ab"), "ab...");
}
