// The key-value stores: the behaviour both share, and what the SQLite save adds (the file, its
// transactions, crashes, hostile keys).
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/storage/MemoryStore.h"
#include "engine/storage/SqliteStore.h"

using engine::KeyValueStore;
using engine::LogCapture;
using engine::LogLevel;
using engine::MemoryStore;
using engine::SqliteStore;
using enginetest::TempFolder;

namespace {

// A failed open is recorded but doesn't stop the caller, since a fatal assertion can't be used in
// a function that returns a value. Callers must check for null before they use the store.
std::unique_ptr<SqliteStore> OpenOrFail(const std::string& path) {
    std::string error;
    auto store = SqliteStore::Open(path, &error);
    EXPECT_NE(store, nullptr) << error;
    return store;
}

/// A second, raw connection to the save file, for looking behind the store's back.
class RawDb {
  public:
    // SQLite may hand back a handle even when opening fails, so the destructor closes it in either
    // case.
    explicit RawDb(const std::string& path) { EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK); }
    ~RawDb() { sqlite3_close(db_); }
    // Runs statements that return no rows. SQLite allocates the error text, so it has to be
    // released with sqlite3_free, which also accepts null when there was no error.
    void Exec(const std::string& sql) {
        char* err = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
    }
    /// Every row of a query, columns joined by '|'.
    std::vector<std::string> Rows(const std::string& sql) {
        std::vector<std::string> out;
        sqlite3_stmt* stmt = nullptr;
        // If the statement doesn't compile, stmt stays null: the loop is skipped, finalizing null
        // does nothing, and the caller gets an empty list besides the recorded failure.
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                if (i) row += '|';
                // The pointer belongs to SQLite and is valid only until the next step, so the text
                // is copied into the row at once. An SQL NULL comes back as a null pointer and is
                // written as "NULL".
                const unsigned char* t = sqlite3_column_text(stmt, i);
                row += t ? reinterpret_cast<const char*>(t) : "NULL";
            }
            out.push_back(row);
        }
        sqlite3_finalize(stmt);
        return out;
    }

  private:
    sqlite3* db_ = nullptr;
};

// ---- what every store does -------------------------------------------------------------------

struct StoreFactory {
    // The name becomes the last part of the test's name, so it may hold only characters that
    // GoogleTest accepts there.
    const char* name;
    std::function<std::unique_ptr<KeyValueStore>(const TempFolder&)> make;
};

// Runs the same tests against every store listed below. GoogleTest builds a new fixture for each
// test, so each one starts with its own folder and its own store.
class StoreContract : public ::testing::TestWithParam<StoreFactory> {
  protected:
    void SetUp() override {
        store_ = GetParam().make(folder_);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may use
        // store_ without checking it.
        ASSERT_NE(store_, nullptr);
    }
    // The folder is declared before the store on purpose: members are destroyed in reverse order,
    // so the store is closed while its folder object still exists.
    TempFolder folder_;
    std::unique_ptr<KeyValueStore> store_;
};

TEST_P(StoreContract, SetGetHasDeleteAndOverwrite) {
    KeyValueStore& s = *store_;
    // Get returns a value that tests false when the key is absent, which keeps "no record" apart
    // from "an empty record".
    EXPECT_FALSE(s.Get("UserDatas"));
    EXPECT_FALSE(s.Has("UserDatas"));
    EXPECT_FALSE(s.Delete("UserDatas")) << "deleting an absent key reports that nothing was there";

    EXPECT_TRUE(s.Set("UserDatas", R"({"resources":[10,0,0]})"));
    EXPECT_TRUE(s.Has("UserDatas"));
    EXPECT_EQ(s.Get("UserDatas"), R"({"resources":[10,0,0]})");
    EXPECT_TRUE(s.Set("UserDatas", "{}"));
    EXPECT_EQ(s.Get("UserDatas"), "{}") << "a second write replaces the value";

    EXPECT_TRUE(s.Delete("UserDatas"));
    EXPECT_FALSE(s.Has("UserDatas"));
    EXPECT_FALSE(s.Get("UserDatas"));
}

TEST_P(StoreContract, ValuesComeBackByteForByte) {
    // The third string needs its explicit length of 10. Without it the constructor would stop at
    // the NUL and store just "nul", and the test would prove nothing about embedded zero bytes.
    const std::vector<std::string> values = {
        "",                                // empty but present
        "玩家存档 \"引号\" 'apostrophe'",  // UTF-8 and quotes
        std::string("nul\0inside", 10),    // an embedded NUL byte
        std::string(200000, 'x'),          // a large record
    };
    for (size_t i = 0; i < values.size(); ++i) ASSERT_TRUE(store_->Set("k" + std::to_string(i), values[i]));
    for (size_t i = 0; i < values.size(); ++i) {
        auto got = store_->Get("k" + std::to_string(i));
        // Checked before the value is read, because an absent key must not pass for the empty
        // string at index 0.
        ASSERT_TRUE(got) << i;
        EXPECT_EQ(*got, values[i]) << i;
    }
    EXPECT_TRUE(store_->Has("k0")) << "an empty value is still a value";
}

TEST_P(StoreContract, KeysByPrefixAreSortedAndLiteral) {
    // "a_b", "a%b" and "aXb" are there to catch a prefix search built on SQL's LIKE: unescaped,
    // "a_" and "a%" would each match all three.
    for (const char* k : {"UserDatas", "MapData", "UserDatas.corrupt-20", "UserDatas.corrupt-100", "User",
                          "a%b", "a_b", "aXb", "BuildingData"})
        ASSERT_TRUE(store_->Set(k, "1"));
    using V = std::vector<std::string>;
    // Keys sort as text and not by number: "100" comes before "20" because '1' is less than '2'.
    // Code that wants the oldest or newest of such keys can't rely on this order.
    EXPECT_EQ(store_->Keys("UserDatas.corrupt-"), (V{"UserDatas.corrupt-100", "UserDatas.corrupt-20"}));
    EXPECT_EQ(store_->Keys("User"),
              (V{"User", "UserDatas", "UserDatas.corrupt-100", "UserDatas.corrupt-20"}));
    EXPECT_EQ(store_->Keys("a_"), (V{"a_b"})) << "'_' is not a wildcard";
    EXPECT_EQ(store_->Keys("a%"), (V{"a%b"})) << "'%' is not a wildcard";
    EXPECT_EQ(store_->Keys("%"), V{});
    EXPECT_EQ(store_->Keys("Zzz"), V{});
    EXPECT_EQ(store_->Keys().size(), 9u);
    // Capital letters sort before small ones, so "BuildingData" also comes ahead of the keys that
    // start with "a".
    EXPECT_EQ(store_->Keys().front(), "BuildingData");
}

TEST_P(StoreContract, NestedBatchesKeepEveryWrite) {
    store_->BeginBatch();
    EXPECT_TRUE(store_->Set("MapData", "m"));
    store_->BeginBatch();
    EXPECT_TRUE(store_->Set("BuildingData", "b"));
    // Closes only the inner batch. The outer one is still open, so the write that follows belongs
    // to it and is kept by the second commit.
    EXPECT_TRUE(store_->CommitBatch());
    EXPECT_EQ(store_->Get("BuildingData"), "b") << "a batch reads its own writes";
    EXPECT_TRUE(store_->Set("UserDatas", "u"));
    EXPECT_TRUE(store_->CommitBatch());
    EXPECT_EQ(store_->Keys(), (std::vector<std::string>{"BuildingData", "MapData", "UserDatas"}));
    {
        // The guard opens a batch here and ends it at the closing brace, so the delete is in force
        // by the time the key is looked up below.
        engine::StoreBatch batch(*store_);
        EXPECT_TRUE(store_->Delete("MapData"));
    }
    EXPECT_FALSE(store_->Has("MapData"));
}

// Each TEST_P above runs once per factory, under names such as
// Stores/StoreContract.ValuesComeBackByteForByte/Sqlite. A new kind of store is put under the same
// rules by adding a factory here.
INSTANTIATE_TEST_SUITE_P(
    Stores, StoreContract,
    ::testing::Values(StoreFactory{"Memory",
                                   [](const TempFolder&) { return std::make_unique<MemoryStore>(); }},
                      StoreFactory{"Sqlite",
                                   [](const TempFolder& f) -> std::unique_ptr<KeyValueStore> {
                                       return OpenOrFail(f / "save.db");
                                   }}),
    [](const ::testing::TestParamInfo<StoreFactory>& info) { return std::string(info.param.name); });

// ---- the memory store's test aids --------------------------------------------------------------

TEST(MemoryStore, RecordsWritesInOrderAndCountsOutermostBatches) {
    // The inner batch takes the depth from 1 to 2, and its commit brings it back to 1 without
    // being counted. Only the commit that reaches 0 raises the counter.
    MemoryStore s;
    s.BeginBatch();
    s.Set("MapData", "1");
    s.BeginBatch();
    s.Set("BuildingData", "2");
    s.CommitBatch();
    EXPECT_EQ(s.CommittedBatches(), 0) << "an inner commit is not a batch";
    s.Set("UserDatas", "3");
    s.CommitBatch();
    EXPECT_EQ(s.CommittedBatches(), 1);
    using W = std::vector<std::pair<std::string, std::string>>;
    // The log keeps the order of the Set calls across both nesting levels, so tests can check what
    // is saved before what.
    EXPECT_EQ(s.WriteLog(), (W{{"MapData", "1"}, {"BuildingData", "2"}, {"UserDatas", "3"}}));
    s.ClearWriteLog();
    EXPECT_TRUE(s.WriteLog().empty());
    EXPECT_EQ(s.Get("UserDatas"), "3") << "clearing the log keeps the values";
}

// ---- the SQLite save ----------------------------------------------------------------------------

TEST(SqliteStore, CreatesFolderFileAndTableAndReopensWithEverything) {
    TempFolder folder;
    // Neither of the two folders exists yet, so opening has to create the whole chain before
    // SQLite can create the file.
    const std::string path = folder / "nested/save-dir/save.db";
    {
        auto s = OpenOrFail(path);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->JournalMode(), "wal");
        EXPECT_TRUE(s->Set("MapData", R"({"unlockMapChunks":[0]})"));
        // Declared after s, the batch is destroyed first and so commits while the store is still
        // open.
        engine::StoreBatch batch(*s);
        EXPECT_TRUE(s->Set("UserDatas", R"({"resources":[10,0,0]})"));
    }
    ASSERT_TRUE(std::filesystem::exists(path));
    {
        RawDb raw(path);
        // Each row reads name, type, not-null flag and primary key position. "notnull" is quoted
        // because it is also an SQL keyword. A change to the table's columns has to be matched
        // here.
        EXPECT_EQ(raw.Rows("SELECT name, type, \"notnull\", pk FROM pragma_table_info('kv') ORDER BY cid"),
                  (std::vector<std::string>{"key|TEXT|0|1", "value|TEXT|1|0"}));
    }
    auto again = OpenOrFail(path);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Get("MapData"), R"({"unlockMapChunks":[0]})");
    EXPECT_EQ(again->Get("UserDatas"), R"({"resources":[10,0,0]})");
    EXPECT_EQ(again->Keys().size(), 2u);
}

TEST(SqliteStore, KeysAndValuesThatLookLikeSqlStayLiteral) {
    TempFolder folder;
    const std::string path = folder / "save.db";
    // The keys cover string ends, statement separators, comments, parameter markers such as "?1"
    // and the empty key. Pasted into the SQL text, several of them would change the statement; as
    // bound values they are plain data.
    const std::vector<std::string> nasty = {
        "it's",
        "\"quoted\"",
        "'); DROP TABLE kv; --",
        "x' OR '1'='1",
        "UserDatas'; DELETE FROM kv WHERE '1'='1",
        "semi;colon",
        "back\\slash",
        "?1",
        ":name",
        "",
    };
    {
        auto s = OpenOrFail(path);
        ASSERT_TRUE(s);
        ASSERT_TRUE(s->Set("UserDatas", "kept"));
        for (const std::string& k : nasty) ASSERT_TRUE(s->Set(k, "value of " + k + " ' \" ;--")) << k;
        for (const std::string& k : nasty) EXPECT_EQ(s->Get(k), "value of " + k + " ' \" ;--") << k;
        // Only "'); DROP TABLE kv; --" begins with an apostrophe; the other keys have theirs
        // further in.
        EXPECT_EQ(s->Keys("'").size(), 1u);
        EXPECT_TRUE(s->Delete("x' OR '1'='1"));
        EXPECT_TRUE(s->Has("UserDatas")) << "a delete touches exactly its own key";
    }
    auto s = OpenOrFail(path);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Get("UserDatas"), "kept");
    // Ten odd keys and "UserDatas" make eleven, and the one delete brings that back to ten.
    EXPECT_EQ(s->Keys().size(), nasty.size()) << "every other key is still there";
    EXPECT_FALSE(s->Has("x' OR '1'='1"));
    RawDb raw(path);
    // Looks past the store to make sure that "kv" is still there and that no other table has
    // appeared.
    EXPECT_EQ(raw.Rows("SELECT name FROM sqlite_master WHERE type = 'table'"),
              std::vector<std::string>{"kv"});
}

TEST(SqliteStore, StoreDestroyedMidBatchLeavesTheOldRecords) {
    TempFolder folder;
    const std::string path = folder / "save.db";
    {
        auto s = OpenOrFail(path);
        ASSERT_TRUE(s);
        s->Set("MapData", "old map");
        s->Set("UserDatas", "old user");
    }
    {
        // The capture is created before the store, so it is already listening when the store's
        // destructor reports the unfinished batch.
        LogCapture log;
        auto s = OpenOrFail(path);
        ASSERT_TRUE(s);
        s->BeginBatch();
        s->Set("MapData", "new map");
        s->Set("BuildingData", "new buildings");
        // Resetting here, and not at the end of the block, makes the destructor log its error
        // before the next line counts it.
        s.reset();  // the commit is never reached
        EXPECT_EQ(log.Count(LogLevel::Error, path), 1);
    }
    auto s = OpenOrFail(path);
    ASSERT_TRUE(s);
    // The overwritten record is back at its old value and the newly added one is gone: the batch
    // is undone as a whole.
    EXPECT_EQ(s->Get("MapData"), "old map");
    EXPECT_EQ(s->Get("UserDatas"), "old user");
    EXPECT_FALSE(s->Has("BuildingData"));
}

// A process that dies without closing anything: the file on disk must hold one whole state.
TEST(SqliteStore, ProcessKilledMidBatchOrRightAfterCommit) {
    TempFolder folder;
    const std::string path = folder / "save.db";
    // Runs one save in a child process that kills itself, before or after the commit. The fatal
    // checks leave just this lambda and not the whole test, so the checks after it still run.
    auto runChild = [&](bool commitFirst) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child opens its own connection, as an SQLite connection must not be carried
            // across a fork. That is also why the parent closes its store before each call.
            auto s = SqliteStore::Open(path, nullptr);
            // The child leaves through _exit so that it doesn't run the exit handlers it inherited
            // from the test program. The different codes show in the failure message which step
            // went wrong.
            if (!s) _exit(3);
            s->BeginBatch();
            s->Set("MapData", commitFirst ? "committed map" : "half map");
            s->Set("UserDatas", commitFirst ? "committed user" : "half user");
            if (commitFirst && !s->CommitBatch()) _exit(4);
            // SIGKILL can't be caught, so no destructor gets to roll back or close the file.
            // Whatever is on disk now is what the next open has to deal with.
            kill(getpid(), SIGKILL);
            _exit(5);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // Only death by the signal counts. A normal exit means that the child never reached the
        // kill, and the checks on the file would then say nothing about a crash.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    };
    {
        auto s = OpenOrFail(path);
        ASSERT_TRUE(s);
        s->Set("MapData", "old map");
        s->Set("UserDatas", "old user");
    }
    runChild(false);
    {
        auto s = OpenOrFail(path);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->Get("MapData"), "old map");
        EXPECT_EQ(s->Get("UserDatas"), "old user");
    }
    runChild(true);
    auto s = OpenOrFail(path);
    ASSERT_TRUE(s);
    // A commit that has returned true must survive the kill, even though the connection was never
    // closed.
    EXPECT_EQ(s->Get("MapData"), "committed map");
    EXPECT_EQ(s->Get("UserDatas"), "committed user");
}

TEST(SqliteStore, OnlyTheOutermostCommitMakesWritesVisibleToOthers) {
    TempFolder folder;
    const std::string path = folder / "save.db";
    auto writer = OpenOrFail(path);
    // A second connection to the same file sees only what has been committed, so it shows when the
    // writes really land.
    auto reader = OpenOrFail(path);
    ASSERT_TRUE(writer && reader);
    writer->BeginBatch();
    writer->BeginBatch();
    writer->Set("MapData", "m");
    EXPECT_TRUE(writer->CommitBatch());
    // The inner commit returns true but only takes the depth from 2 to 1. Success from a nested
    // commit therefore doesn't mean that the data is on disk.
    EXPECT_EQ(writer->BatchDepth(), 1);
    EXPECT_FALSE(reader->Has("MapData")) << "an inner commit writes nothing yet";
    writer->Set("UserDatas", "u");
    EXPECT_TRUE(writer->CommitBatch());
    EXPECT_EQ(writer->BatchDepth(), 0);
    EXPECT_EQ(reader->Get("MapData"), "m");
    EXPECT_EQ(reader->Get("UserDatas"), "u");
}

TEST(SqliteStore, AFailedWriteRollsTheWholeBatchBackWithOneError) {
    TempFolder folder;
    const std::string path = folder / "save.db";
    auto s = OpenOrFail(path);
    ASSERT_TRUE(s);
    s->Set("MapData", "old map");
    {
        // A file that refuses one record, as a full disk would refuse it.
        RawDb raw(path);
        // The trigger aborts an insert of this one key with the message "refused" and lets the
        // others through. It is stored in the file, so it goes on working after this raw
        // connection has closed.
        raw.Exec(
            "CREATE TRIGGER refuse BEFORE INSERT ON kv WHEN NEW.key = 'BuildingData' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    LogCapture log;
    s->BeginBatch();
    EXPECT_TRUE(s->Set("MapData", "new map"));
    // The first failure ends the whole batch. From here on each call returns false without logging
    // again, so the caller can go on to its commit and check the result there.
    EXPECT_FALSE(s->Set("BuildingData", "new buildings"));
    EXPECT_FALSE(s->Set("UserDatas", "new user")) << "the batch is already lost";
    EXPECT_FALSE(s->CommitBatch());
    // Two refused writes and a failed commit give a single error, which carries both the path and
    // SQLite's reason.
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, path), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "refused"), 1) << "the error says why";

    EXPECT_EQ(s->Get("MapData"), "old map") << "the write before the failure was rolled back too";
    EXPECT_FALSE(s->Has("UserDatas"));
    // The next occasion starts clean.
    s->BeginBatch();
    // The failed commit also closed the batch. If its lost state lingered, this write would be
    // refused as well.
    EXPECT_TRUE(s->Set("UserDatas", "later user"));
    EXPECT_TRUE(s->CommitBatch());
    EXPECT_EQ(s->Get("UserDatas"), "later user");
}

TEST(SqliteStore, ABatchThatCannotLockTheFileWritesNothing) {
    TempFolder folder;
    const std::string path = folder / "save.db";
    auto first = OpenOrFail(path);
    auto second = OpenOrFail(path);
    ASSERT_TRUE(first && second);
    // SQLite allows one writer at a time, so this open batch holds the write lock that the second
    // store is about to ask for.
    first->BeginBatch();
    first->Set("MapData", "from first");

    LogCapture log;
    second->BeginBatch();  // waits for the lock, then gives up
    // Without its transaction this write would be committed alone, so it has to be refused until
    // the batch is closed.
    EXPECT_FALSE(second->Set("UserDatas", "from second"));
    EXPECT_FALSE(second->CommitBatch());
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, path), 1);

    // The store that holds the lock isn't disturbed by the other one's failure, and its commit
    // goes through as usual.
    EXPECT_TRUE(first->CommitBatch());
    EXPECT_EQ(second->Get("MapData"), "from first");
    EXPECT_FALSE(second->Has("UserDatas")) << "no write of the failed batch landed on its own";
}

TEST(SqliteStore, CommitWithoutBeginIsReported) {
    TempFolder folder;
    auto s = OpenOrFail(folder / "save.db");
    ASSERT_TRUE(s);
    LogCapture log;
    EXPECT_FALSE(s->CommitBatch());
    EXPECT_EQ(log.ErrorCount(), 1);
    // The depth must stay at 0. If it dropped to -1, the next batch would start at the wrong level
    // and its outermost commit would no longer be recognised.
    EXPECT_EQ(s->BatchDepth(), 0);
}

TEST(SqliteStore, OpenFailuresNameThePathAndNeverThrow) {
    TempFolder folder;
    {
        // This temporary stream is closed at the end of the statement, and the named one below at
        // the end of the block. Both files are therefore completely written before any store tries
        // to open them.
        std::ofstream(folder / "blocker") << "a file where a folder should be";
        std::ofstream garbage(folder / "garbage.db");
        // Writes 512 times 22 characters, about 11 KB, so the file is neither empty nor short.
        // SQLite would take an empty file for a new database.
        for (int i = 0; i < 512; ++i) garbage << "not a database at all ";
    }
    std::filesystem::create_directories(folder / "a-folder.db");
    struct Case {
        const char* what;
        std::string path;
    };
    const Case cases[] = {
        {"the folder cannot be made", folder / "blocker/save.db"},
        {"the file is not a database", folder / "garbage.db"},
        {"the path is a folder", folder / "a-folder.db"},
        {"no path", ""},
    };
    for (const Case& c : cases) {
        std::string error;
        std::unique_ptr<SqliteStore> s;
        EXPECT_NO_THROW(s = SqliteStore::Open(c.path, &error)) << c.what;
        EXPECT_EQ(s, nullptr) << c.what;
        // The path has to be part of the message, so that whoever reads it knows which save was
        // meant.
        EXPECT_NE(error.find("save store " + c.path), std::string::npos) << c.what << ": " << error;

        // Created after the first open, the capture hears only the second one. That call passes no
        // place for the error text, so the message must go to the log instead, exactly once.
        LogCapture log;
        EXPECT_EQ(SqliteStore::Open(c.path, nullptr), nullptr) << c.what;
        EXPECT_EQ(log.Count(LogLevel::Error, "save store " + c.path), 1)
            << c.what << ": logged when not asked";
    }
}

}  // namespace
