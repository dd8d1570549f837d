// The one lookup and its rule for what is missing: a service or manager that is not there fails
// the start-up with a message naming it and who asked, instead of being skipped or read later.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "framework/GameLookup.h"
#include "support/GameFixture.h"

namespace {

class StockService : public ServiceBase {
  public:
    TW_CLASS_NAME(StockService)
};

// Put into no launcher here, like DockManager into no scene, so that asking for either is a lookup
// that must fail.
class LedgerService : public ServiceBase {
  public:
    TW_CLASS_NAME(LedgerService)
};

/// Runs `look` in the start pass its test names.
std::function<void()> gLookInServiceStart;
// The launcher and the scene construct the objects, so a test passes its lookup in through these
// globals. An empty function means the pass does nothing.
std::function<void()> gLookInManagerInit;
std::function<void()> gLookInManagerAwake;

class AskingService : public ServiceBase {
  public:
    TW_CLASS_NAME(AskingService)
    void OnStart() override {
        if (gLookInServiceStart) gLookInServiceStart();
    }
};

class HarbourManager : public ManagerBase {
  public:
    TW_CLASS_NAME(HarbourManager)
    void Init() override {
        if (gLookInManagerInit) gLookInManagerInit();
    }
    void OnAwake() override {
        if (gLookInManagerAwake) gLookInManagerAwake();
    }
};

class DockManager : public ManagerBase {
  public:
    TW_CLASS_NAME(DockManager)
};

/// Launches a world of AskingService, StockService and a HarbourManager, the launcher requiring
/// `requiredManagers`, and runs its start-up; returns the message of the failed start-up, or ""
/// when it started.
std::string StartUpError(GameFixture& game, std::vector<std::string> requiredManagers = {}) {
    // The try block spans both building the launcher and running it, since a lookup can fail in
    // either. Only MissingLookup is turned into text; any other exception reaches gtest and fails
    // the test.
    try {
        game.scene.CreateObject("Harbour").AddComponent<HarbourManager>();
        auto& o = game.scene.CreateObject("GameLauncher");
        // If the launcher throws while it is being added, this assignment never happens and
        // game.launcher keeps its old value, which is why callers test the pointer before using
        // it.
        game.launcher = &o.AddComponent<GameLauncher>(
            game.env, std::vector<GameLauncher::ServiceFactory>{Make<AskingService>(), Make<StockService>()},
            std::move(requiredManagers));
        // The result is not looked at: "" from this function says that no lookup failed, and a
        // test that needs a finished start checks Loaded() itself.
        game.RunUntilLoaded(30);
    } catch (const MissingLookup& e) {
        return e.what();
    }
    return "";
}

class LookupTest : public ::testing::Test {
  protected:
    // The hooks are globals and would otherwise run in the next test's start-up and make it fail.
    void TearDown() override {
        gLookInServiceStart = nullptr;
        gLookInManagerInit = nullptr;
        gLookInManagerAwake = nullptr;
    }
};

}  // namespace

TEST_F(LookupTest, AMissingServiceOrManagerFailsTheStartUpNamingItAndWhoAsked) {
    // `pass` points at one of the three hooks, so the table picks the pass in which `look` runs.
    // The message is compared whole: who asked and in which pass, then the kind and name of what
    // was not there.
    struct Case {
        const char* what;
        std::function<void()>* pass;
        std::function<void()> look;
        const char* message;
    };
    const Case cases[] = {
        {"a service a manager's Init needs", &gLookInManagerInit, [] { Game().Service<LedgerService>(); },
         "start-up failed in HarbourManager.Init: missing service LedgerService"},
        {"a manager a service's OnStart needs", &gLookInServiceStart, [] { Game().Manager<DockManager>(); },
         "start-up failed in AskingService.OnStart: missing manager DockManager"},
        {"a service a manager's OnAwake needs", &gLookInManagerAwake, [] { Game().Service<LedgerService>(); },
         "start-up failed in HarbourManager.OnAwake: missing service LedgerService"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the hook of the case before. Left in place, the lookup from HarbourManager.Init
        // would fail first again, and the OnStart case after it would get the wrong message.
        TearDown();
        *c.pass = c.look;
        GameFixture game;
        engine::LogCapture log;
        EXPECT_EQ(StartUpError(game), c.message);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.message), 1) << "the failure is in the log too";
        // Covers both ways to fail: no launcher at all when it threw while being added, or one
        // that stopped before loading was done.
        EXPECT_FALSE(game.launcher && game.launcher->allProgramLoadDone)
            << "a failed start-up never ends loading";
    }
}

TEST_F(LookupTest, AManagerTheGameNeedsButTheSceneLacksFailsTheStartUp) {
    GameFixture game;
    engine::LogCapture log;
    // HarbourManager is required too but stands in the scene, so only DockManager may be named. No
    // class asked for it in a pass, so the message gives GameScene.Build as the place.
    EXPECT_EQ(StartUpError(game, {"HarbourManager", "DockManager"}),
              "start-up failed in GameScene.Build: missing manager DockManager");
    // Searched without the "start-up failed in" part, the text is found in two error lines; the
    // test above counts the full message, which is logged once.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "missing manager DockManager"), 2);
}

TEST_F(LookupTest, LookupsFindWhatTheLauncherRegistered) {
    GameFixture game;
    ASSERT_EQ(StartUpError(game), "");
    // Addresses are compared, so the lookup has to return the launcher's own instances and not
    // equal copies.
    EXPECT_EQ(&Game().Service<StockService>(), game.launcher->GetService<StockService>());
    EXPECT_EQ(&Game().Manager<HarbourManager>(), game.launcher->GetManager<HarbourManager>());
    EXPECT_EQ(&Game().Env(), &game.launcher->Env());
    EXPECT_EQ(&Game().Scene(), &game.scene);
    EXPECT_TRUE(Game().Loaded());
}

TEST_F(LookupTest, ALookupWithoutARunningGameIsAnError) {
    engine::LogCapture log;
    // Holds only if every game of an earlier test has been taken down; a launcher still installed
    // would make the throw below fail for the wrong reason.
    ASSERT_FALSE(GameLookup::Running());
    EXPECT_THROW(Game(), MissingLookup);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no game is running"), 1);
    {
        // The inner scope ends the game before the last check, since it is the launcher's
        // destruction that must take the lookup away.
        GameFixture game;
        game.completeWorld = false;
        game.Launch({Make<StockService>()});
        EXPECT_TRUE(GameLookup::Running());
    }
    EXPECT_FALSE(GameLookup::Running()) << "the launcher uninstalls itself when it goes";
}
