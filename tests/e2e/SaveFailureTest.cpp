// When the save cannot be written the game plays on and tells the player: a folder that cannot be
// written at start, an existing save on a read-only file system, occasions that fail while the
// game runs, and a quit confirmed while nothing can be written.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Json.h"
#include "engine/storage/SqliteStore.h"
#include "support/GameFixture.h"
#include "support/GameRun.h"

namespace fs = std::filesystem;

namespace {

// Runs the built game as a child process and judges it from outside, by its exit status, its
// messages on stderr and the records it dumps on stdout. Writing is made to fail in three ways: a
// save path that leads through a regular file, a write lock held by a second SQLite connection,
// and a read-only mount. Where a save has to exist first, Store puts one record into the database
// before the obstacle is set up. Store returns void because the ASSERT macros need it, and a
// failure there ends only Store, not the calling test.
void Store(const std::string& db, const std::string& key, const std::string& value) {
    std::string error;
    auto store = engine::SqliteStore::Open(db, &error);
    ASSERT_TRUE(store) << error;
    ASSERT_TRUE(store->Set(key, value));
}

TEST(SaveFailure, AnUnwritableSaveFolderIsToldOnScreenInEitherLanguageAndTheGamePlays) {
    struct Lang {
        const char* flag;
        const char* text;
    };
    for (const Lang& lang :
         {Lang{"en", "Progress won't be saved here!"}, Lang{"cn", "这里存不了档，进度不会保留"}}) {
        SCOPED_TRACE(lang.flag);
        TempDir dir;
        // A path cannot continue below a regular file, so creating file/save fails for every user,
        // root included, which permission bits would not ensure.
        dir.Write("file", "a file where the folder would be");
        GameRun r = RunGame("--headless --frames 300 --lang " + std::string(lang.flag) + " --save-dir " +
                                dir.Path() + "/file/save --dump-saves",
                            dir.Path());
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find(std::string("save toast 20091: ") + lang.text), std::string::npos) << r.err;
        EXPECT_TRUE(LastJsonLine(r.out)["UserDatas"].is_object()) << "the game played on a save in memory";
    }
}

TEST(SaveFailure, AFailingOccasionIsToldAndTheRecordsStayForTheNextOne) {
    TempDir save;
    const std::string db = save.Path() + "/save.db";
    // Stored before the lock is taken below, as this write would otherwise be refused too.
    Store(db, "UserDatas", R"({"resources":[55,0,0],"guideStep":4,"guideComplete":true})");
    // A second connection holds the write lock for the whole run: every occasion fails.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, while a plain BEGIN would take none until its first
    // write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    save.Write("play.txt", "wait 1\nfocus lost\nfocus gained\nwait 1\n");
    GameRun r =
        RunGame("--headless --lang en --save-dir " + save.Path() + " --script " + save.Path() + "/play.txt",
                save.Path());
    // Released only after RunGame has returned, so the lock covers the game's last write at quit
    // as well.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(r.status, 0) << r.err;
    // Number and text are matched together, as each kind of failure has its own toast: 20090 here,
    // 20091 to 20093 in the other tests.
    EXPECT_NE(r.err.find("save toast 20090: Couldn't save. Will retry soon!"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("the records stay in memory and the next occasion writes them again"),
              std::string::npos);
}

struct MountedRun {
    int status = -1;
    std::string out;
    std::string err;
};

/// Runs the game with `args` in a mount namespace of its own where `readOnly` (a folder or a file)
/// is mounted read-only over itself: file modes do not stop root, a read-only mount does.
/// `environment`: variables set for the game ("NAME=value ...").
MountedRun RunWithReadOnly(const std::string& readOnly, const std::string& args,
                           const std::string& environment = "") {
    const std::string errFile =
        fs::temp_directory_path() / ("tarnwick-ro-" + std::to_string(::getpid()) + ".txt");
    const std::string cmd = "unshare -m sh -c 'mount --bind " + readOnly + " " + readOnly +
                            " && mount -o remount,ro,bind " + readOnly + " " + readOnly + " && exec env " +
                            environment + " " + TARNWICK_BINARY + " " + args + "' 2>" + errFile;
    MountedRun run;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return run;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) run.out.append(buf, n);
    const int status = pclose(p);
    run.err = ReadTextFile(errFile);
    fs::remove(errFile);
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    return run;
}

TEST(SaveFailure, AnExistingSaveThatCannotBeWrittenIsReadWithAWarning) {
    if (std::system("unshare -m true >/dev/null 2>&1") != 0) GTEST_SKIP() << "no mount namespaces here";
    // The whole file system, or the file alone while its folder stays writable.
    for (const bool fileOnly : {false, true}) {
        SCOPED_TRACE(fileOnly ? "the file" : "the folder");
        TempDir save;
        const std::string db = save.Path() + "/save.db";
        Store(db, "UserDatas", R"({"resources":[77,1,2],"guideStep":4,"guideComplete":true})");
        save.Write("play.txt", "wait 1\nfocus lost\nfocus gained\nwait 1\nfocus lost\nwait 1\n");
        const std::string before = ReadTextFile(db);
        MountedRun r = RunWithReadOnly(fileOnly ? db : save.Path(),
                                       "--headless --lang en --save-dir " + save.Path() + " --script " +
                                           save.Path() + "/play.txt --dump-saves");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(LastJsonLine(r.out)["UserDatas"]["resources"], engine::Json::parse("[77,1,2]"))
            << "the save was read";
        EXPECT_NE(r.err.find("save toast 20092: New progress won't be saved!"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("save toast 20090"), std::string::npos)
            << "no occasion promises a retry that can never work: " << r.err;
        EXPECT_EQ(ReadTextFile(db), before);
    }
}

/// Makes `dir`/save.db holding `older` as its UserDatas and a write-ahead log beside it holding
/// `newer`, as a session that ended before the log was folded into the file leaves them.
void SaveWithLeftoverLog(const std::string& dir, const std::string& older, const std::string& newer) {
    const TempDir live;
    const std::string db = live.Path() + "/save.db";
    Store(db, "UserDatas", older);
    sqlite3* c = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &c), SQLITE_OK);
    const std::string update =
        "PRAGMA wal_autocheckpoint=0; UPDATE kv SET value = '" + newer + "' WHERE key = 'UserDatas';";
    ASSERT_EQ(sqlite3_exec(c, update.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    // Copied while the connection is open: closing would fold the log into the file.
    fs::create_directories(dir);
    fs::copy_file(db, dir + "/save.db");
    fs::copy_file(db + "-wal", dir + "/save.db-wal");
    sqlite3_close(c);
    ASSERT_GT(fs::file_size(dir + "/save.db-wal"), 0u);
}

TEST(SaveFailure, AReadOnlySaveWithALeftoverLogIsReadWithTheLogsProgress) {
    if (std::system("unshare -m true >/dev/null 2>&1") != 0) GTEST_SKIP() << "no mount namespaces here";
    for (const bool fileOnly : {false, true}) {
        SCOPED_TRACE(fileOnly ? "the file" : "the folder");
        TempDir root;
        const std::string save = root.Path() + "/save", tmp = root.Path() + "/tmp";
        SaveWithLeftoverLog(save, R"({"resources":[77,1,2],"guideStep":4,"guideComplete":true})",
                            R"({"resources":[88,3,4],"guideStep":4,"guideComplete":true})");
        fs::create_directories(tmp);
        const std::string file = ReadTextFile(save + "/save.db"), log = ReadTextFile(save + "/save.db-wal");
        // The private copy goes to TMPDIR: one of the test's own, to see it removed afterwards.
        MountedRun r = RunWithReadOnly(
            fileOnly ? save + "/save.db" : save,
            "--headless --lang en --frames 300 --save-dir " + save + " --dump-saves", "TMPDIR=" + tmp);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(LastJsonLine(r.out)["UserDatas"]["resources"], engine::Json::parse("[88,3,4]"))
            << "the log's commit was read: " << r.err;
        EXPECT_NE(r.err.find("was left beside it; read with its log from a private copy"), std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("save toast 20092"), std::string::npos) << r.err;
        EXPECT_EQ(ReadTextFile(save + "/save.db"), file) << "the original is never written";
        EXPECT_EQ(ReadTextFile(save + "/save.db-wal"), log);
        EXPECT_TRUE(fs::is_empty(tmp)) << "the private copy is removed at quit";
    }
}

TEST(SaveFailure, TheReasonASaveCannotBeOpenedReachesTheLogFile) {
    TempDir save;
    fs::create_directories(save.Path() + "/save.db/inside");
    GameRun r = RunGame("--headless --frames 30 --save-dir " + save.Path(), save.Path());
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string log = ReadTextFile(save.Path() + "/tarnwick.log");
    EXPECT_NE(log.find("the path is a folder, not a file"), std::string::npos) << log;
    EXPECT_NE(log.find("存档无法写入"), std::string::npos) << log;
}

TEST(SaveFailure, AQuitWhileNothingCanBeWrittenIsHeldOnceThenQuits) {
    TempDir dir;
    dir.Write("file", "a file where the folder would be");
    dir.Write("play.txt",
              "wait 0.3\n"
              "tap settingButton\n"
              "tap quitGameButton\n"
              "tap quitContinueButton\n"
              "wait 1\n"
              "tap quitContinueButton\n"
              "wait 20\n");
    GameRun r = RunGame(
        "--headless --lang en --save-dir " + dir.Path() + "/file/save --script " + dir.Path() + "/play.txt",
        dir.Path());
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_NE(r.err.find("ended before the script did, at line 7"), std::string::npos)
        << "the first confirmation was held, the second quit: " << r.err;
    EXPECT_NE(r.err.find("save toast 20093: Not saved! Tap again to quit"), std::string::npos) << r.err;
}

}  // namespace
