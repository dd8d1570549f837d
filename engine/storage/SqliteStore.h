#pragma once
// The real save: a KeyValueStore in one SQLite file, table kv(key TEXT PRIMARY KEY, value TEXT NOT NULL).
//
// Every statement is prepared once and takes keys and values as bound parameters only. The file
// runs in WAL mode with full syncs, so a crash at any point leaves either the last committed state or
// the one before it, never a damaged file. Batches nest: only the outermost CommitBatch commits, as
// one transaction; a write that fails inside a batch makes the whole batch roll back, so a save
// occasion never lands half-written. Errors are logged (naming the file) and never thrown.
#include <memory>
#include <string>

#include "engine/storage/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStore : public KeyValueStore {
  public:
    /// Opens (creating the folder, the file and the table as needed) the store at `path`.
    /// On failure returns nullptr and puts a reason that names the path into `error`; when
    /// `error` is null the reason is logged instead.
    static std::unique_ptr<SqliteStore> Open(const std::string& path, std::string* error);
    /// Opens an existing save for reading only (a save on a read-only file system): every write
    /// and every batch fails. On failure returns nullptr with a reason naming the path in `error`.
    /// `othersWrite`: another process may write the file meanwhile (another copy of the game), so
    /// reads take SQLite's locks and see its log; else the file is read as never changing. A
    /// write-ahead log left beside such a file (a session that ended before the log was folded in)
    /// holds progress the file alone lacks: the file and its log are then copied into a private
    /// temporary folder and that copy is read (removed at close); the original is never written.
    static std::unique_ptr<SqliteStore> OpenReadOnly(const std::string& path, std::string* error,
                                                     bool othersWrite = false);
    /// Closes the file; a batch still open is rolled back (its writes never land).
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::optional<std::string> Get(const std::string& key) override;
    bool Set(const std::string& key, const std::string& value) override;
    bool Has(const std::string& key) override;
    bool Delete(const std::string& key) override;
    std::vector<std::string> Keys(const std::string& prefix = "") override;
    void BeginBatch() override;
    /// Ends a batch; the outermost commits. False (one logged error, everything since the outermost
    /// begin rolled back) when the commit failed or a write inside the batch failed.
    bool CommitBatch() override;

    /// The file as opened (absolute).
    const std::string& Path() const { return path_; }
    /// Batches begun and not yet committed.
    int BatchDepth() const { return batchDepth_; }
    /// The journal mode the file ended up in ("wal" unless the file system cannot do it).
    const std::string& JournalMode() const { return journalMode_; }
    /// Opened by OpenReadOnly.
    bool ReadOnly() const { return readOnly_; }
    /// The private copy read in place of the file (a log was left beside it); empty when none.
    const std::string& PrivateCopy() const { return privateCopy_; }

  private:
    SqliteStore(sqlite3* db, std::string path);
    bool Prepare(std::string* error);
    /// Steps a statement whose parameters are bound; resets it afterwards. Returns the step result.
    int StepOnce(sqlite3_stmt* stmt);
    void Fail(const std::string& what);
    /// Notes a failed write: inside a batch it dooms the batch.
    void WriteFailed(const std::string& what);
    void Rollback();

    sqlite3* db_ = nullptr;
    std::string path_;
    std::string journalMode_;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* has_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* keys_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    int batchDepth_ = 0;
    bool readOnly_ = false;
    bool inTransaction_ = false;  // the outermost batch holds an open transaction
    bool batchFailed_ = false;    // something inside the current batch failed: it must not commit
    std::string failure_;         // the first failure inside the current batch, for the commit's error
    std::string privateCopy_;     // the temporary folder of the copy read in place of the file
};

/// `path` as the path part of an SQLite URI ("file:" + this + "?query"): every byte but the
/// unreserved ones percent-encoded, so that no character of a folder name can add a query parameter.
std::string SqliteUriPath(const std::string& path);

}  // namespace engine
