// Every save occasion of the game on the shipped content, seen from the store and the toast: which
// records each writes, in which order and in which transaction (focus lost, pause, quit, the clock
// at a minute of play, the occasion after a failed one, the settings window's confirmed quit), and
// what the player is told, also at start by a save that cannot be written.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/MemoryStore.h"
#include "save/SaveHealth.h"
#include "save/UserDataServices.h"
#include "tables/LanguageServices.h"
#include "ui/ProductionWindowsKit.h"
#include "ui/UI_SettingMenu.h"

namespace {

using production_ui_test::ProductionWindowGame;
using Journal = std::vector<std::string>;

constexpr const char* kNote = "journal: ";

/// Notes every write and transaction in the log, where they line up with the toasts the window
/// manager logs; while `failing` is set its writes are refused, as on a full disk.
class JournalStore : public engine::MemoryStore {
  public:
    bool Set(const std::string& key, const std::string& value) override {
        if (failing) {
            refused = true;
            engine::Log::Info(kNote + ("set " + key + " refused"));
            return false;
        }
        engine::Log::Info(kNote + ("set " + key));
        return MemoryStore::Set(key, value);
    }
    void BeginBatch() override {
        if (depth_++ == 0) engine::Log::Info(kNote + std::string("begin"));
        MemoryStore::BeginBatch();
    }
    bool CommitBatch() override {
        const bool ok = MemoryStore::CommitBatch() && !refused;
        if (depth_ > 0 && --depth_ == 0) {
            engine::Log::Info(kNote + std::string(ok ? "commit" : "commit failed"));
            refused = false;
        }
        return ok;
    }
    bool failing = false;
    bool refused = false;

  private:
    int depth_ = 0;
};

const Journal kThree = {"begin", "set MapData", "set BuildingData", "set UserDatas", "commit"};
const Journal kFour = {"begin",         "set MapData",        "set BuildingData",
                       "set UserDatas", "set ProductionData", "commit"};
const Journal kFourRefused = {"begin",
                              "set MapData refused",
                              "set BuildingData refused",
                              "set UserDatas refused",
                              "set ProductionData refused",
                              "commit failed"};

Journal Then(Journal a, const Journal& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

/// The whole game on the shipped content (windows included) over a journalled store.
class SaveOccasions {
  public:
    explicit SaveOccasions(SaveHealth::Mode mode = SaveHealth::Mode::Writable, bool salvaged = false)
        : game(true) {
        health.SetMode(mode, "a test");
        if (salvaged) health.SetSalvaged("save.db.damaged-1");
        health.SetReopen([] {
            engine::Log::Info(kNote + std::string("reopen"));
            return false;
        });
        GameEnvironment& env = game.g.game->env;
        env.store = &store;
        env.saveHealth = &health;
        env.quitApplication = [] { engine::Log::Info(kNote + std::string("quit")); };
    }
    bool Start() {
        if (!game.Start("{}", Language::EN)) return false;
        LanguageServices& language = *game.g.game->launcher->GetService<LanguageServices>();
        for (const char* key : {"20090", "20091", "20092", "20093", "20094", "20095"})
            toastKeys[language.GetLanguage(key)] = key;
        return true;
    }

    /// What `act` wrote and showed, in order; a transaction that wrote nothing is left out.
    Journal During(const std::function<void()>& act) {
        engine::LogCapture log;
        act();
        Journal out;
        for (const engine::LogLine& line : log.Lines()) {
            const std::string& t = line.text;
            if (t.rfind(kNote, 0) == 0) {
                const std::string entry = t.substr(std::string(kNote).size());
                if (entry == "commit" && !out.empty() && out.back() == "begin")
                    out.pop_back();
                else
                    out.push_back(entry);
            } else if (t.rfind("toast: ", 0) == 0) {
                const std::string text = t.substr(7);
                out.push_back("toast " + (toastKeys.count(text) ? toastKeys[text] : text));
            }
        }
        return out;
    }
    void Send(engine::AppEventKind kind, bool value) { game.g.game->SendAppEvent({kind, value}); }
    /// Confirms the quit in the settings window, as the player does.
    void ConfirmQuit() {
        UI_SettingMenu* w = game.g.ui->GetWindows<UI_SettingMenu>();
        if (!w || !w->isOpening) w = game.Open<UI_SettingMenu>([](UI_SettingMenu&) {});
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(game.Tap(w->quitGameButton));
        ASSERT_TRUE(game.Tap(w->quitContinueButton));
    }
    int StoredGold() {
        return engine::Json::parse(store.Get(UserDataServices::kSaveKey).value_or("{}"))["resources"][0];
    }

    JournalStore store;
    SaveHealth health;
    ProductionWindowGame game;
    std::map<std::string, std::string> toastKeys;
};

}  // namespace

TEST(SaveOccasions, EachOccasionWritesItsRecordsInOneTransactionInTheirOrder) {
    SaveOccasions s;
    ASSERT_TRUE(s.Start());
    using K = engine::AppEventKind;
    struct Case {
        const char* occasion;
        std::function<void()> act;
        Journal written;
    };
    const std::vector<Case> cases = {
        // First, while the clock has just started: one occasion in the 61st second of play.
        {"a minute of play", [&] { s.game.g.RunFrames(60 * 61); }, kFour},
        {"focus lost", [&] { s.Send(K::Focus, false); }, kThree},
        {"focus back", [&] { s.Send(K::Focus, true); }, {}},
        {"pause", [&] { s.Send(K::Pause, true); }, kFour},
        {"resume", [&] { s.Send(K::Pause, false); }, {}},
        {"quit", [&] { s.Send(K::Quit, false); }, kFour},
    };
    for (const Case& c : cases) EXPECT_EQ(s.During(c.act), c.written) << c.occasion;
}

TEST(SaveOccasions, AnOccasionThatFailsIsToldAndTheNextWritesEveryRecordAgain) {
    SaveOccasions s;
    ASSERT_TRUE(s.Start());
    UserDataServices& user = *s.game.user;
    ASSERT_EQ(s.During([&] { s.Send(engine::AppEventKind::Pause, true); }), kFour);
    const int gold = s.StoredGold();

    s.store.failing = true;
    user.UtilityCurvesResources(40, UserResourcesType::Gold);
    EXPECT_EQ(s.During([&] { s.Send(engine::AppEventKind::Focus, false); }),
              (Journal{"begin", "set MapData refused", "set BuildingData refused", "set UserDatas refused",
                       "commit failed", "toast 20090"}));
    EXPECT_TRUE(s.health.LastOccasionFailed());
    EXPECT_EQ(s.StoredGold(), gold) << "nothing new reached the store";

    s.store.failing = false;
    EXPECT_EQ(s.During([&] { s.Send(engine::AppEventKind::Pause, true); }), kFour);
    EXPECT_FALSE(s.health.LastOccasionFailed());
    EXPECT_EQ(s.StoredGold(), gold + 40);

    // The clock's occasion fails the same way, and the next minute writes it all.
    s.store.failing = true;
    EXPECT_EQ(s.During([&] { s.game.g.RunFrames(60 * 61); }), Then(kFourRefused, {"toast 20090"}));
    s.store.failing = false;
    EXPECT_EQ(s.During([&] { s.game.g.RunFrames(60 * 60); }), kFour);
}

TEST(SaveOccasions, TheSettingsWindowsQuitWritesEveryRecordBeforeTheHostEndsTheGame) {
    SaveOccasions s;
    ASSERT_TRUE(s.Start());
    EXPECT_EQ(s.During([&] { s.ConfirmQuit(); }), Then(kFour, {"quit"}));
    // The host's quit notification that follows is an occasion of its own.
    EXPECT_EQ(s.During([&] { s.Send(engine::AppEventKind::Quit, false); }), kFour);
}

TEST(SaveOccasions, AQuitThatCannotBeWrittenIsHeldOnceAndConfirmingAgainQuits) {
    SaveOccasions s;
    ASSERT_TRUE(s.Start());
    s.store.failing = true;
    EXPECT_EQ(s.During([&] { s.ConfirmQuit(); }), Then(kFourRefused, {"toast 20090", "toast 20093"}));
    EXPECT_EQ(s.During([&] { s.ConfirmQuit(); }), (Journal{"quit"}));
    EXPECT_EQ(s.During([&] { s.Send(engine::AppEventKind::Quit, false); }),
              Then(kFourRefused, {"toast 20090"}));
}

TEST(SaveOccasions, ASaveThatCannotBeWrittenIsToldOnceAtStartAndItsOccasionsAreNot) {
    using M = SaveHealth::Mode;
    struct Case {
        const char* save;
        M mode;
        bool salvaged;
        Journal atStart;
        Journal focusLost;  ///< an occasion that cannot reach the disk is not told again
    };
    const Journal reopened = Then({"reopen"}, kThree);
    for (const Case& c : {
             Case{"writable", M::Writable, false, {}, kThree},
             Case{"salvaged", M::Writable, true, {"toast 20095"}, kThree},
             Case{"unwritable", M::Unwritable, false, {"toast 20091"}, reopened},
             Case{"read-only", M::ReadOnly, false, {"toast 20092"}, reopened},
             Case{"in use", M::InUse, false, {"toast 20094"}, kThree},
         }) {
        SaveOccasions s(c.mode, c.salvaged);
        ASSERT_TRUE(s.Start()) << c.save;
        EXPECT_EQ(s.During([&] { s.game.g.RunFrames(60); }), c.atStart) << c.save;
        EXPECT_EQ(s.During([&] { s.Send(engine::AppEventKind::Focus, false); }), c.focusLost) << c.save;
        EXPECT_EQ(s.health.LastOccasionFailed(), c.mode != M::Writable) << c.save;
    }
}
