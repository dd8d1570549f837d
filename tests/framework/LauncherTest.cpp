/*
 * Runs the launcher on fake services and managers and checks the order of its start-up passes, the
 * loading progress, the minimum loading time, its lookups and the loaded stream. The fakes append
 * their name and pass to one list, which the test fixture owns and they reach through a global
 * pointer. Each test turns off the complete world, sets pending loads or settings as it needs,
 * launches, and then steps frames by hand. That setup has to come before the launch, because a
 * service announces its loads in Init.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "support/GameFixture.h"

namespace {

// The launcher makes the services through factories, so a test cannot hand them its list; they
// find it here. The fakes write without a null check, so they may only run between SetUp and
// TearDown.
std::vector<std::string>* gCalls = nullptr;

/// A service that waits for `loads` completions the test hands it.
template <int N>
class FakeService : public ServiceBase {
  public:
    // The name is what a failed lookup logs, so each N needs its own: asking for FakeService<1>
    // when it is not there must report FakeB.
    static constexpr std::string_view kClassName = N == 0 ? "FakeA" : (N == 1 ? "FakeB" : "FakeC");
    std::string_view ClassName() const override { return kClassName; }
    void Init() override {
        gCalls->push_back(std::string(kClassName) + ".Init");
        // With nothing pending no loads are announced, and the service counts as loaded without
        // any completion from the test. Otherwise it waits for that many calls of
        // CheckAsyncLoadDone.
        if (pending > 0) ExpectAsyncLoads(pending);
    }
    void OnStart() override { gCalls->push_back(std::string(kClassName) + ".OnStart"); }
    // Static because it is set before the launcher has made the instance. Each N has its own
    // count, and it outlives the test, which is why SetUp puts it back to zero.
    static inline int pending = 0;
};

// Goes by the name UIManager, and the expected order below lists it under that name, after
// MapManager.
class FakeManager : public ManagerBase {
  public:
    TW_CLASS_NAME(UIManager)
    void Init() override { gCalls->push_back("UIManager.Init"); }
    void OnAwake() override { gCalls->push_back("UIManager.OnAwake"); }
    void OnStart() override { gCalls->push_back("UIManager.OnStart"); }
};

class FakeMapManager : public ManagerBase {
  public:
    TW_CLASS_NAME(MapManager)
    void Init() override { gCalls->push_back("MapManager.Init"); }
    void OnAwake() override { gCalls->push_back("MapManager.OnAwake"); }
    void OnStart() override { gCalls->push_back("MapManager.OnStart"); }
};

class LauncherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gCalls = &calls;
        FakeService<0>::pending = 0;
        FakeService<1>::pending = 0;
        FakeService<2>::pending = 0;
    }
    // The list dies with the fixture. The games are locals of the test bodies and already gone
    // here, so no fake is left to write through the pointer.
    void TearDown() override { gCalls = nullptr; }
    std::vector<std::string> calls;
};

}  // namespace

TEST_F(LauncherTest, PassesRunInOrderAfterLoadingAndLoadedStreamPublishesOnce) {
    GameFixture game;
    game.completeWorld = false;
    int published = 0;
    game.Launch({Make<FakeService<0>>(), Make<FakeService<1>>()}, [](engine::Scene& scene) {
        // Created in the opposite order: the launcher's fixed order decides, not the scene's.
        scene.CreateObject("UI").AddComponent<FakeManager>();
        scene.CreateObject("Map").AddComponent<FakeMapManager>();
    });
    // Subscribed after the launch but before any frame is run; once loading has ended it would be
    // too late, as the last test shows.
    game.launcher->SubAsyncLoaded().Subscribe([&](const bool& v) {
        EXPECT_TRUE(v);
        ++published;
    });
    ASSERT_TRUE(game.RunUntilLoaded());
    // Extra frames after loading give a second publication the chance to show up in the count.
    game.RunFrames(5);
    // Each pass finishes for everyone before the next begins: Init for services and then managers,
    // OnStart for the services, and only then OnAwake and OnStart for the managers. So a manager's
    // OnAwake can rely on every service having started.
    std::vector<std::string> want{"FakeA.Init",         "FakeB.Init",        "MapManager.Init",
                                  "UIManager.Init",     "FakeA.OnStart",     "FakeB.OnStart",
                                  "MapManager.OnAwake", "UIManager.OnAwake", "MapManager.OnStart",
                                  "UIManager.OnStart"};
    EXPECT_EQ(calls, want);
    EXPECT_EQ(published, 1);
    EXPECT_FLOAT_EQ(game.launcher->LoadingProgress(), 1.0f);
}

TEST_F(LauncherTest, ProgressCountsLoadedServicesAndManagers) {
    GameFixture game;
    game.completeWorld = false;
    FakeService<1>::pending = 2;
    game.Launch({Make<FakeService<0>>(), Make<FakeService<1>>(), Make<FakeService<2>>()},
                [](engine::Scene& scene) { scene.CreateObject("UI").AddComponent<FakeManager>(); });
    game.RunFrames(3);
    EXPECT_FALSE(game.launcher->allProgramLoadDone);
    // Three services and one manager make four; only FakeB, with two loads open, is not done,
    // hence 3/4.
    EXPECT_FLOAT_EQ(game.launcher->LoadingProgress(), 3.0f / 4.0f);
    auto* b = game.launcher->GetService<FakeService<1>>();
    ASSERT_NE(b, nullptr);
    b->CheckAsyncLoadDone();
    game.RunFrames(1);
    EXPECT_FALSE(game.launcher->allProgramLoadDone) << "one of two loads is not enough";
    b->CheckAsyncLoadDone();
    game.RunFrames(1);
    EXPECT_TRUE(game.launcher->allProgramLoadDone);
}

TEST_F(LauncherTest, MinimumLoadingTimeHoldsStartUpBack) {
    GameFixture game;
    game.completeWorld = false;
    game.env.settings.loadedWaitingTime = 3;
    engine::LogCapture log;
    game.Launch({Make<FakeService<0>>()},
                [](engine::Scene& scene) { scene.CreateObject("UI").AddComponent<FakeManager>(); });
    // At 60 frames a second the 3 s wait ends with frame 180: 170 frames stay short of it, and the
    // 20 more below reach 190, about 3.17 s.
    game.RunFrames(170);  // 2.83 s
    EXPECT_FALSE(game.launcher->allProgramLoadDone);
    EXPECT_FLOAT_EQ(game.launcher->LoadingProgress(), 1.0f) << "everything loaded; only the timer is left";
    game.RunFrames(20);
    EXPECT_TRUE(game.launcher->allProgramLoadDone);
    // The completion line is expected at Error level and the version line at Info. The counts go
    // by level, so the last check can ask for no Error line with the game's name.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "所有服务/管理器的异步加载完成"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Tarnwick Islands " TARNWICK_VERSION), 1)
        << "the version line";
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Tarnwick Islands"), 0) << "a start is no error";
}

TEST_F(LauncherTest, LookupsOfMissingServicesAndManagersLogAndReturnNone) {
    GameFixture game;
    game.completeWorld = false;
    engine::LogCapture log;
    game.Launch({Make<FakeService<0>>()},
                [](engine::Scene& scene) { scene.CreateObject("UI").AddComponent<FakeManager>(); });
    // The launcher's own lookups log and return null, so their callers must check the result;
    // Game().Service and Game().Manager throw instead, as LookupTest shows.
    EXPECT_EQ(game.launcher->GetService<FakeService<1>>(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "获取服务失败 FakeB 字典中无该服务存在"), 1);
    EXPECT_EQ(game.launcher->GetManager<FakeMapManager>(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "获取管理器失败 MapManager 字典中无该服务存在"), 1);
    EXPECT_NE(game.launcher->GetManager<FakeManager>(), nullptr);
}

TEST_F(LauncherTest, ALateSubscriberToTheLoadedStreamReceivesNothing) {
    GameFixture game;
    game.completeWorld = false;
    game.Launch({Make<FakeService<0>>()},
                [](engine::Scene& scene) { scene.CreateObject("UI").AddComponent<FakeManager>(); });
    ASSERT_TRUE(game.RunUntilLoaded());
    int received = 0;
    // The stream does not replay its value: code that may come after loading has to ask
    // allProgramLoadDone instead of waiting for it.
    game.launcher->SubAsyncLoaded().Subscribe([&](const bool&) { ++received; });
    game.RunFrames(10);
    EXPECT_EQ(received, 0);
}
