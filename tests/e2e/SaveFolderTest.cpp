// One save folder, two copies of the game: the second says so and never writes. A disk that is
// full at start: the save becomes writable once space returns, and the session's records land.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/SaveFolder.h"
#include "engine/core/Json.h"
#include "engine/storage/FileLock.h"
#include "engine/storage/SqliteStore.h"
#include "engine/storage/SwappableStore.h"
#include "support/GameFixture.h"
#include "support/GameRun.h"

namespace fs = std::filesystem;

namespace {

// The second-copy test compares this text byte for byte, and the others look for the 321, so a
// changed number must be changed in their checks too.
const char* const kStoredUser = R"({"resources":[321,0,0],"guideStep":4,"guideComplete":true})";

TEST(SaveFolder, ASecondCopyOnTheSameSaveSaysSoAndNeverWritesIt) {
    struct Lang {
        const char* flag;
        const char* text;
    };
    for (const Lang& lang :
         {Lang{"en", "Game open elsewhere: not saving!"}, Lang{"cn", "游戏已在别处打开，这里不存档"}}) {
        SCOPED_TRACE(lang.flag);
        TempDir save;
        SeedRecord(save.Path(), "UserDatas", kStoredUser);
        // This test is the first copy: it holds the folder's lock as the game does.
        std::unique_ptr<engine::FileLock> first;
        // The lock is taken before the game starts and held by `first` through the whole run;
        // released earlier, it would let the game become the first copy and write.
        ASSERT_EQ(engine::FileLock::TryAcquire(save.Path() + "/save.lock", first, nullptr),
                  engine::FileLock::Outcome::Acquired);
        // Losing the focus is an occasion to save, so the script gives the second copy a real
        // chance to write.
        save.Write("play.txt", "wait 1\nfocus lost\nfocus gained\nwait 1\n");
        GameRun r = RunGame("--headless --lang " + std::string(lang.flag) + " --save-dir " + save.Path() +
                                " --script " + save.Path() + "/play.txt --dump-saves",
                            save.Path());
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find(std::string("save toast 20094: ") + lang.text), std::string::npos) << r.err;
        EXPECT_NE(ReadTextFile(save.Path() + "/tarnwick.log").find("存档被占用 another copy of the game"),
                  std::string::npos);
        // Message 20090 tells of a failed write that will be retried. A copy that does not save at
        // all must not promise that.
        EXPECT_EQ(r.err.find("save toast 20090"), std::string::npos) << r.err;
        EXPECT_EQ(DumpRecord(LastJsonLine(r.out), "UserDatas")["resources"][0], 321) << "the save was read";

        // The first copy's save is exactly as it was: nothing of the second copy's session landed.
        first.reset();
        std::string error;
        auto store = engine::SqliteStore::OpenReadOnly(save.Path() + "/save.db", &error);
        ASSERT_TRUE(store) << error;
        // The raw text is compared, not the parsed JSON, so even a rewrite with the same values in
        // another layout would be caught.
        EXPECT_EQ(store->Get("UserDatas"), kStoredUser);
        // The seeded record must still be the only key; a record added by the second session would
        // show up here.
        EXPECT_EQ(store->Keys(), std::vector<std::string>{"UserDatas"});
    }
}

TEST(SaveFolder, ADamagedSaveFileIsSalvagedIntoANewSaveAndKeptAside) {
    struct Damage {
        const char* what;
        std::function<void(std::string&)> apply;
    };
    // Each entry changes the file's bytes in place. The 16 replaced header bytes are exactly the
    // length of SQLite's signature, so nothing after them moves. The last entry keeps the 100-byte
    // file header and overwrites the remaining 3996 bytes of page 1.
    const Damage damages[] = {
        // The records sit on the table's first page; the long row's overflow pages are cut off.
        {"cut short", [](std::string& bytes) { bytes.resize(3 * 4096); }},
        {"broken header", [](std::string& bytes) { bytes.replace(0, 16, "not a save file!"); }},
        // Page 1 tells SQLite where the table is: its rows are then found by their shape.
        {"damaged table of contents",
         [](std::string& bytes) { bytes.replace(100, 4096 - 100, std::string(4096 - 100, '\xEE')); }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        TempDir save;
        const std::string db = save.Path() + "/save.db";
        {
            std::string error;
            auto store = engine::SqliteStore::Open(db, &error);
            ASSERT_TRUE(store) << error;
            ASSERT_TRUE(store->Set("UserDatas", kStoredUser));
            ASSERT_TRUE(store->Set("MapData", R"({"unlockMapChunks":[0,1]})"));
            // At 4096 bytes a page this value needs about eight pages, which gives the "cut short"
            // case something to lose besides the two records that must survive.
            ASSERT_TRUE(store->Set("zzLongNote", std::string(30000, 'n')));
        }  // closing writes everything into the file itself
        std::string bytes = ReadTextFile(db);
        // Cutting to 3 pages only does damage if the file is longer; on a shorter one `resize`
        // would pad it with zeros instead.
        ASSERT_GT(bytes.size(), 4u * 4096);
        damage.apply(bytes);
        // The stream is a temporary, closed at the end of the statement, so the damaged bytes are
        // on disk before the game starts. Truncation matters for the shortened case, where old
        // pages would otherwise remain.
        std::ofstream(db, std::ios::binary | std::ios::trunc) << bytes;

        save.Write("play.txt", "wait 1\nfocus lost\nfocus gained\nwait 1\n");
        GameRun r = RunGame("--headless --lang en --save-dir " + save.Path() + " --script " + save.Path() +
                                "/play.txt --dump-saves",
                            save.Path());
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("save toast 20095: Save damaged: kept what we could"), std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("存档损坏 save file"), std::string::npos);
        EXPECT_EQ(DumpRecord(LastJsonLine(r.out), "UserDatas")["resources"][0], 321)
            << "the progress was kept";

        // The damaged file is beside the save, byte for byte; the new save holds the session.
        std::vector<fs::path> aside;
        // `rfind` with position 0 matches only at the start of the name, which passes over the
        // save itself, the script and the log.
        for (const auto& entry : fs::directory_iterator(save.Path()))
            if (entry.path().filename().string().rfind("save.db.damaged-", 0) == 0)
                aside.push_back(entry.path());
        ASSERT_EQ(aside.size(), 1u);
        // `bytes` already carries the damage here, so this asks for the file as the game found it,
        // not as it was first stored.
        EXPECT_EQ(ReadTextFile(aside[0]), bytes);
        std::string error;
        auto reread = engine::SqliteStore::OpenReadOnly(db, &error, true);
        ASSERT_TRUE(reread) << error;
        // A missing record becomes the text "null", which still parses. Members are compared
        // rather than the text, since the session may have written the record again.
        const auto map = engine::Json::parse(reread->Get("MapData").value_or("null"));
        EXPECT_EQ(map["unlockMapChunks"], engine::Json::parse("[0,1]"));
        EXPECT_EQ(engine::Json::parse(reread->Get("UserDatas").value_or("null"))["resources"][0], 321);
    }
}

// Steps of the full-disk run in a child process; its exit code names the one that failed.
enum FullDiskStep : int {
    kPassed = 0,
    kOpenedWritable = 2,
    kWritableWhileFull = 3,
    kNotWritableAfterSpaceReturned = 4,
    kOccasionFailed = 5,
    kRecordsMissingFromTheFile = 6,
    // Kept apart from the failures because the test turns it into a skip. Every value here has to
    // fit in the 8 bits of a process exit status.
    kNoNamespace = 77,
};

// Runs the steps in order and returns at the first that goes wrong. It changes the mounts of the
// process that calls it, so it belongs in a child; the small disk goes away with the child's
// namespace.
int FullDiskRun(const std::string& folder) {
    if (unshare(CLONE_NEWNS) != 0) return kNoNamespace;
    // A new namespace can still share mount events with its parent; making everything private
    // keeps the tmpfs from appearing outside the child.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return kNoNamespace;
    if (mount("tarnwick-full", folder.c_str(), "tmpfs", 0, "size=256k") != 0) return kNoNamespace;
    const std::string filler = folder + "/filler";
    {
        std::ofstream fill(filler, std::ios::binary);
        const std::string block(4096, 'x');
        // Flushing after each block makes a full disk show at once instead of staying hidden in
        // the stream's buffer. 256 KiB holds at most 64 such blocks, so the loop ends soon.
        while (fill.write(block.data(), block.size()) && fill.flush()) {
        }
    }
    OpenedSave opened = OpenSaveFolder(folder + "/save");
    if (opened.mode == SaveHealth::Mode::Writable) return kOpenedWritable;
    // Only the store is moved out; the mode, reason and path in `opened` are still read below.
    engine::SwappableStore store(std::move(opened.store));
    store.Set("UserDatas", kStoredUser);  // what the session keeps in memory meanwhile
    SaveHealth health;
    health.SetMode(opened.mode, opened.reason);
    // The callback holds references to `opened` and `store`. Both are declared before `health` and
    // so outlive it.
    health.SetReopen([&] { return ReopenForWriting(opened.dbPath, store, nullptr); });

    // The start of an occasion is when reopening is tried. With the filler still there the try
    // must fail and leave the mode as it was.
    health.OccasionStarting();
    if (health.GetMode() == SaveHealth::Mode::Writable) return kWritableWhileFull;
    // The filler's stream was closed at the end of its block; a file still open would keep its
    // space after being removed.
    fs::remove(filler);
    health.OccasionStarting();
    if (health.GetMode() != SaveHealth::Mode::Writable) return kNotWritableAfterSpaceReturned;
    store.BeginBatch();
    store.Set("MapData", R"({"unlockMapChunks":[0,1]})");
    if (!health.OccasionEnded(store.CommitBatch())) return kOccasionFailed;

    // Read from the file itself, past the live store. UserDatas was set before the reopening and
    // MapData after it, so both the carried-over and the newly committed records are checked.
    auto reread = engine::SqliteStore::OpenReadOnly(opened.dbPath, nullptr, true);
    if (!reread || reread->Get("UserDatas") != kStoredUser || !reread->Get("MapData"))
        return kRecordsMissingFromTheFile;
    return kPassed;
}

TEST(SaveFolder, ADiskFullAtStartBecomesWritableOnceSpaceReturnsAndTheSessionLands) {
    TempDir dir;
    const std::string folder = dir.Path() + "/mnt";
    fs::create_directories(folder);
    // Pending output is flushed before the fork so that the child does not inherit a copy of it.
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // `_exit` runs no destructors or exit handlers, so the child neither deletes the parent's
    // temporary folder nor goes on with the remaining tests.
    if (child == 0) _exit(FullDiskRun(folder));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code to read, so that case fails here first.
    ASSERT_TRUE(WIFEXITED(status));
    const int step = WEXITSTATUS(status);
    if (step == kNoNamespace) GTEST_SKIP() << "no private mount namespace (or tmpfs) can be made here";
    EXPECT_EQ(step, kPassed) << "failed at step " << step << " (see FullDiskStep)";
}

}  // namespace
