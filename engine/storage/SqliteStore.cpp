#include "engine/storage/SqliteStore.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <cctype>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Printable.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Waiting this long for another connection (a second game, a sqlite3 shell) to let go of the file
// before a write gives up; longer would freeze the frame that saves.
constexpr int kBusyTimeoutMs = 1000;

bool Bind(sqlite3_stmt* stmt, int index, const std::string& text) {
    // SQLITE_STATIC: the text outlives the step, and StepOnce clears the bindings afterwards.
    return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8) ==
           SQLITE_OK;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    int n = sqlite3_column_bytes(stmt, column);
    return p ? std::string(p, static_cast<size_t>(n)) : std::string();
}

/// Runs a fixed statement of our own (no outside text) and returns its first column, if any.
bool RunFixed(sqlite3* db, const char* sql, std::string* firstColumn, std::string& error) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        if (firstColumn && firstColumn->empty()) *firstColumn = ColumnText(stmt, 0);
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

}  // namespace

namespace {

/// An open that failed: the reason goes to `error` when the caller asked for it, else to the log.
std::unique_ptr<SqliteStore> OpenFailed(const std::string& path, const std::string& why, std::string* error) {
    const std::string line = "save store " + Printable(path) + ": " + why;
    if (error)
        *error = line;
    else
        Log::Error(line);
    return nullptr;
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) { return OpenFailed(path, why, error); };
    if (path.empty()) return fail("no path given");

    // An absolute path also keeps SQLite from reading a name such as "file:..." as a URI.
    std::error_code ec;
    fs::path file = fs::absolute(path, ec);
    if (ec) return fail("cannot resolve the path: " + ec.message());
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
        if (ec)
            return fail("cannot create the folder " + Printable(file.parent_path().string()) + ": " +
                        ec.message());
    }
    if (fs::is_directory(file, ec)) return fail("the path is a folder, not a file");

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return fail("cannot open the file: " + why);
    }
    std::unique_ptr<SqliteStore> store(new SqliteStore(db, file.string()));
    // A file the system lets us read but not write (its folder may be writable) opens for
    // reading without a word; every write would then fail for the whole session.
    if (sqlite3_db_readonly(db, "main") == 1) return fail("the file cannot be written");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // WAL: a commit is one append that either fully lands or is ignored on the next open; FULL
    // syncs that append, so a save reported as written survives a power cut as well as a crash.
    std::string why;
    std::string mode;
    if (!RunFixed(db, "PRAGMA journal_mode=WAL", &mode, why))
        return fail("not a readable save file (" + why + ")");
    store->journalMode_ = mode;
    if (mode != "wal")
        Log::Info("save store " + Printable(store->path_) +
                  ": write-ahead log unavailable, using journal mode " + mode);
    if (!RunFixed(db, "PRAGMA synchronous=FULL", nullptr, why)) return fail("cannot set syncing: " + why);
    if (!RunFixed(db, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT NOT NULL)", nullptr,
                  why))
        return fail("cannot create the table: " + why);
    if (!store->Prepare(&why)) return fail("cannot prepare the statements: " + why);
    return store;
}

std::string SqliteUriPath(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

namespace {

/// The size of the write-ahead log beside `file`; 0 when there is none.
uintmax_t LeftoverLogBytes(const fs::path& file) {
    std::error_code ec;
    const fs::path wal = file.string() + "-wal";
    if (!fs::is_regular_file(wal, ec)) return 0;
    const uintmax_t size = fs::file_size(wal, ec);
    return ec ? 0 : size;
}

/// Copies `file` and its write-ahead log into a new private temporary folder; returns the copy of
/// the file, or empty (the folder removed, the reason in `why`).
std::string CopyWithLog(const fs::path& file, std::string& why) {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "tarnwick-save-XXXXXX").string();
    if (ec || !::mkdtemp(pattern.data())) {
        why = "no private temporary folder can be made";
        return {};
    }
    const fs::path copy = fs::path(pattern) / file.filename();
    fs::copy_file(file, copy, ec);
    if (!ec) fs::copy_file(file.string() + "-wal", copy.string() + "-wal", ec);
    if (ec) {
        why = "copying it failed: " + ec.message();
        fs::remove_all(pattern, ec);
        return {};
    }
    return copy.string();
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::OpenReadOnly(const std::string& path, std::string* error,
                                                       bool othersWrite) {
    auto fail = [&](const std::string& why) { return OpenFailed(path, why, error); };
    std::error_code ec;
    fs::path file = fs::absolute(path, ec);
    if (ec || !fs::is_regular_file(file, ec)) return fail("no save file to read");
    // immutable: nothing writes the file meanwhile (it sits on a read-only file system), so SQLite
    // needs neither a lock nor the shared-memory file it could not create there. It also ignores a
    // log left beside the file, whose commits would be lost for the session: a copy of the two in
    // a folder of our own is read instead, where SQLite can rebuild its index of the log.
    std::string privateCopy;
    if (const uintmax_t logBytes = othersWrite ? 0 : LeftoverLogBytes(file)) {
        std::string why;
        privateCopy = CopyWithLog(file, why);
        if (privateCopy.empty())
            Log::Error("save store " + Printable(file.string()) + ": its write-ahead log (" +
                       std::to_string(logBytes) + " bytes) cannot be read (" + why +
                       "); the file is read without the progress the log holds");
        else
            Log::Info("save store " + Printable(file.string()) + ": a write-ahead log of " +
                      std::to_string(logBytes) + " bytes was left beside it; read with its log from a " +
                      "private copy in " + Printable(fs::path(privateCopy).parent_path().string()) +
                      " (the original is never written)");
    }
    const std::string uri = privateCopy.empty() ? "file:" + SqliteUriPath(file.string()) +
                                                      (othersWrite ? "?mode=ro" : "?immutable=1")
                                                : "file:" + SqliteUriPath(privateCopy) + "?mode=ro";
    const auto dropCopy = [&] {
        std::error_code removed;
        if (!privateCopy.empty()) fs::remove_all(fs::path(privateCopy).parent_path(), removed);
    };
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
        std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        dropCopy();
        return fail("cannot open the file for reading: " + why);
    }
    std::unique_ptr<SqliteStore> store(new SqliteStore(db, file.string()));
    if (!privateCopy.empty()) store->privateCopy_ = fs::path(privateCopy).parent_path().string();
    sqlite3_extended_result_codes(db, 1);
    if (othersWrite) sqlite3_busy_timeout(db, kBusyTimeoutMs);
    store->journalMode_ = "read-only";
    store->readOnly_ = true;
    std::string why;
    if (!RunFixed(db, "SELECT count(*) FROM kv", nullptr, why))
        return fail("not a readable save file (" + why + ")");
    if (!store->Prepare(&why)) return fail("cannot prepare the statements: " + why);
    return store;
}

SqliteStore::SqliteStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

SqliteStore::~SqliteStore() {
    if (inTransaction_) {
        Log::Error("save store " + Printable(path_) + ": closed inside a batch; its writes were dropped");
        Rollback();
    }
    for (sqlite3_stmt* s : {get_, set_, has_, delete_, keys_, begin_, commit_, rollback_})
        sqlite3_finalize(s);
    sqlite3_close_v2(db_);
    std::error_code ec;
    if (!privateCopy_.empty()) fs::remove_all(privateCopy_, ec);
}

bool SqliteStore::Prepare(std::string* error) {
    struct Item {
        sqlite3_stmt** stmt;
        const char* sql;
    };
    const Item items[] = {
        {&get_, "SELECT value FROM kv WHERE key = ?1"},
        {&set_,
         "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&has_, "SELECT 1 FROM kv WHERE key = ?1"},
        {&delete_, "DELETE FROM kv WHERE key = ?1"},
        // Keys sort bytewise, so every key with the prefix follows the prefix itself, contiguously.
        {&keys_, "SELECT key FROM kv WHERE key >= ?1 ORDER BY key"},
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
    };
    for (const Item& it : items) {
        if (sqlite3_prepare_v3(db_, it.sql, -1, SQLITE_PREPARE_PERSISTENT, it.stmt, nullptr) != SQLITE_OK) {
            *error = sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

int SqliteStore::StepOnce(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc;
}

void SqliteStore::Fail(const std::string& what) {
    Log::Error("save store " + Printable(path_) + ": " + what);
}

void SqliteStore::WriteFailed(const std::string& what) {
    if (batchDepth_ == 0) {
        Fail(what);
        return;
    }
    // Inside a batch the commit reports it, once, and rolls the whole batch back.
    if (!batchFailed_) failure_ = what;
    batchFailed_ = true;
    // Some errors (disk full, I/O) end the transaction by themselves.
    if (inTransaction_ && sqlite3_get_autocommit(db_)) inTransaction_ = false;
}

void SqliteStore::Rollback() {
    if (!sqlite3_get_autocommit(db_)) StepOnce(rollback_);
    inTransaction_ = false;
}

std::optional<std::string> SqliteStore::Get(const std::string& key) {
    if (!Bind(get_, 1, key)) {
        Fail("cannot read \"" + key + "\": " + sqlite3_errmsg(db_));
        sqlite3_clear_bindings(get_);
        return std::nullopt;
    }
    int rc = sqlite3_step(get_);
    std::optional<std::string> out;
    if (rc == SQLITE_ROW)
        out = ColumnText(get_, 0);
    else if (rc != SQLITE_DONE)
        Fail("cannot read \"" + key + "\": " + sqlite3_errmsg(db_));
    sqlite3_reset(get_);
    sqlite3_clear_bindings(get_);
    return out;
}

bool SqliteStore::Set(const std::string& key, const std::string& value) {
    if (batchDepth_ > 0 && batchFailed_) return false;  // the batch rolls back anyway
    if (!Bind(set_, 1, key) || !Bind(set_, 2, value)) {
        WriteFailed("cannot write \"" + key + "\": " + sqlite3_errmsg(db_));
        sqlite3_clear_bindings(set_);
        return false;
    }
    if (StepOnce(set_) != SQLITE_DONE) {
        WriteFailed("cannot write \"" + key + "\": " + sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

bool SqliteStore::Has(const std::string& key) {
    if (!Bind(has_, 1, key)) {
        sqlite3_clear_bindings(has_);
        Fail("cannot look up \"" + key + "\": " + sqlite3_errmsg(db_));
        return false;
    }
    int rc = sqlite3_step(has_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail("cannot look up \"" + key + "\": " + sqlite3_errmsg(db_));
    sqlite3_reset(has_);
    sqlite3_clear_bindings(has_);
    return rc == SQLITE_ROW;
}

bool SqliteStore::Delete(const std::string& key) {
    if (batchDepth_ > 0 && batchFailed_) return false;
    if (!Bind(delete_, 1, key)) {
        sqlite3_clear_bindings(delete_);
        WriteFailed("cannot delete \"" + key + "\": " + sqlite3_errmsg(db_));
        return false;
    }
    if (StepOnce(delete_) != SQLITE_DONE) {
        WriteFailed("cannot delete \"" + key + "\": " + sqlite3_errmsg(db_));
        return false;
    }
    return sqlite3_changes(db_) > 0;
}

std::vector<std::string> SqliteStore::Keys(const std::string& prefix) {
    std::vector<std::string> out;
    if (!Bind(keys_, 1, prefix)) {
        sqlite3_clear_bindings(keys_);
        Fail(std::string("cannot list keys: ") + sqlite3_errmsg(db_));
        return out;
    }
    int rc;
    while ((rc = sqlite3_step(keys_)) == SQLITE_ROW) {
        std::string key = ColumnText(keys_, 0);
        if (key.compare(0, prefix.size(), prefix) != 0) {
            rc = SQLITE_DONE;
            break;
        }
        out.push_back(std::move(key));
    }
    if (rc != SQLITE_DONE) Fail(std::string("cannot list keys: ") + sqlite3_errmsg(db_));
    sqlite3_reset(keys_);
    sqlite3_clear_bindings(keys_);
    return out;
}

void SqliteStore::BeginBatch() {
    if (batchDepth_++ > 0) return;
    batchFailed_ = false;
    failure_.clear();
    if (StepOnce(begin_) == SQLITE_DONE) {
        inTransaction_ = true;
        return;
    }
    // Without a transaction every write would land on its own: refuse them all until the commit.
    batchFailed_ = true;
    failure_ = std::string("cannot begin the batch: ") + sqlite3_errmsg(db_);
    inTransaction_ = false;
}

bool SqliteStore::CommitBatch() {
    if (batchDepth_ == 0) {
        Fail("a batch was committed that was never begun");
        return false;
    }
    if (--batchDepth_ > 0) return !batchFailed_;

    std::string why = failure_;
    bool failed = batchFailed_;
    batchFailed_ = false;
    failure_.clear();
    if (!failed && inTransaction_) {
        if (StepOnce(commit_) == SQLITE_DONE) {
            inTransaction_ = false;
            return true;
        }
        why = std::string("the commit failed: ") + sqlite3_errmsg(db_);
    }
    Rollback();
    Fail(why + "; the batch was dropped and none of its writes were saved");
    return false;
}

}  // namespace engine
