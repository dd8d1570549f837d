/*
 * Chooses how a session stores its save and hands back the store with the lock and a mode that
 * says what can be kept. OpenSaveFolder takes the folder's lock first, since salvaging renames and
 * recreates files, then checks an existing save for damage, and only then tries the stores from
 * best to worst: writable SQLite, read-only SQLite, memory. OpenInUse and Salvage are the two side
 * exits, each filling in the same OpenedSave. ReopenForWriting serves a later retry: it swaps a
 * writable store into a running session once the records held in memory have reached the file.
 */
#include "app/SaveFolder.h"

#include <ctime>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "engine/storage/FileLock.h"
#include "engine/storage/MemoryStore.h"
#include "engine/storage/SaveSalvage.h"
#include "engine/storage/SqliteStore.h"
#include "engine/storage/SwappableStore.h"

namespace fs = std::filesystem;

// Defaulted here and not in the header, which only forward-declares FileLock and KeyValueStore:
// destroying or moving their unique_ptrs needs the complete types included above.
OpenedSave::OpenedSave() = default;
OpenedSave::~OpenedSave() = default;
OpenedSave::OpenedSave(OpenedSave&&) noexcept = default;
OpenedSave& OpenedSave::operator=(OpenedSave&&) noexcept = default;

namespace {

/// Another copy of the game holds the folder: its save is read as it stands and never written.
void OpenInUse(OpenedSave& out) {
    out.mode = SaveHealth::Mode::InUse;
    out.reason = "another copy of the game is using the save folder";
    std::error_code ec;
    if (fs::is_regular_file(out.dbPath, ec)) {
        std::string readError;
        out.store = engine::SqliteStore::OpenReadOnly(out.dbPath, &readError, true);
        if (!out.store) out.reason += "; reading its save failed: " + readError;
    }
    // Covers both a missing save file and one that could not be read, so the caller gets a usable
    // store either way.
    if (!out.store) out.store = std::make_unique<engine::MemoryStore>();
    engine::Log::Error("存档被占用 " + out.reason + " (" + engine::Printable(out.dbPath) +
                       "); this copy plays without saving, so that it cannot overwrite that progress");
}

/// The records and the preferences: looked up one by one in a damaged file as well.
const std::vector<std::string> kSavedKeys = {"UserDatas", "MapData", "BuildingData", "ProductionData",
                                             "Preferences"};

/// A damaged save file: its readable rows are taken, the file (and its log files) moved aside
/// beside it, and a new save holds the rows. False when the file cannot be moved: it stays, and
/// the session plays on the rows in memory.
bool Salvage(OpenedSave& out, const std::string& damage) {
    // The rows have to be read before the rename below, while the damaged file is still at dbPath.
    const std::map<std::string, std::string> rows = engine::SalvageRows(out.dbPath, kSavedKeys);
    std::string aside = out.dbPath + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::error_code ec;
    // Finds a free name so that an earlier damaged file is not overwritten: if
    // save.db.damaged-1700000000 exists, the next tries end in -2, then -3. A failing exists()
    // returns false and ends the loop.
    for (int n = 2; fs::exists(aside, ec); ++n)
        aside = out.dbPath + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr))) + "-" +
                std::to_string(n);
    std::string keys;
    for (const auto& [key, value] : rows) keys += (keys.empty() ? "" : ", ") + engine::Printable(key, 60);
    fs::rename(out.dbPath, aside, ec);
    if (!ec) {
        // A log left beside the damaged file would be replayed into the new one: one that holds
        // anything goes aside with it; the shared-memory index and an empty log are only rebuilt.
        std::error_code moved;
        const std::string wal = out.dbPath + "-wal";
        // exists() must be asked first: on failure file_size() returns the largest uintmax_t,
        // which would pass the > 0 test for a log that is not there.
        if (fs::exists(wal, moved) && fs::file_size(wal, moved) > 0)
            fs::rename(wal, aside + "-wal", moved);
        else
            fs::remove(wal, moved);
        fs::remove(out.dbPath + "-shm", moved);
    }
    std::string openError;
    // When the rename failed, the damaged file still sits at dbPath, so no new save is opened over
    // it.
    std::unique_ptr<engine::SqliteStore> fresh =
        ec ? nullptr : engine::SqliteStore::Open(out.dbPath, &openError);
    if (fresh) {
        // One batch for all rows: if it does not commit, the new store is dropped and the rows go
        // to memory instead.
        fresh->BeginBatch();
        for (const auto& [key, value] : rows) fresh->Set(key, value);
        if (!fresh->CommitBatch()) fresh.reset();
    }
    engine::Log::Error(
        "存档损坏 save file " + engine::Printable(out.dbPath) + " is damaged (" + damage + "); " +
        std::to_string(rows.size()) + " row(s) recovered (" + keys + "); " +
        (ec ? "it cannot be moved aside (" + ec.message() + ")"
            : "the damaged file is kept as " + engine::Printable(aside)) +
        (fresh ? "; a new save holds what was recovered" : "; the session plays on it in memory"));
    if (!fresh) {
        auto memory = std::make_unique<engine::MemoryStore>();
        for (const auto& [key, value] : rows) memory->Set(key, value);
        out.store = std::move(memory);
        out.mode = SaveHealth::Mode::Unwritable;
        out.reason = ec ? "the damaged save file cannot be moved aside: " + ec.message() : openError;
        return false;
    }
    out.store = std::move(fresh);
    out.damagedAside = aside;
    return true;
}

}  // namespace

// Apart from the overlong path, every return carries a store; there `store` is null while `mode`
// keeps its default, so a caller has to test `store` itself.
OpenedSave OpenSaveFolder(const std::string& saveDir) {
    OpenedSave out;
    out.dbPath = (fs::path(saveDir) / "save.db").string();
    std::error_code made;
    fs::create_directories(saveDir, made);
    // Other failures to make the folder are let through: the folder may exist on a read-only disk,
    // and the steps below then settle on reading or on memory.
    if (made == std::errc::filename_too_long) {
        out.reason = "cannot make the save folder '" + engine::Printable(saveDir) + "': " + made.message();
        return out;
    }
    std::string lockError;
    // The lock goes into `out`, so it is held for as long as the caller keeps the OpenedSave or
    // moves the lock on.
    const auto locked =
        engine::FileLock::TryAcquire((fs::path(saveDir) / "save.lock").string(), out.lock, &lockError);
    if (locked == engine::FileLock::Outcome::HeldElsewhere) {
        OpenInUse(out);
        return out;
    }
    // No lock file could be used, for instance in a folder that cannot be written; play goes on,
    // as the save may still be readable.
    if (locked == engine::FileLock::Outcome::Unavailable)
        engine::Log::Info("save folder " + engine::Printable(saveDir) + ": no lock file (" + lockError +
                          "); a second copy of the game would not be noticed");
    std::error_code exists;
    if (fs::is_regular_file(out.dbPath, exists)) {
        std::string damage;
        if (engine::CheckSaveFile(out.dbPath, &damage) == engine::SaveFileState::Damaged) {
            Salvage(out, damage);
            return out;
        }
    }
    std::string writeError;
    if (auto store = engine::SqliteStore::Open(out.dbPath, &writeError)) {
        out.store = std::move(store);
        return out;
    }
    std::error_code ec;
    // Only an existing file is worth a read-only try; without one the session goes straight to
    // memory.
    if (fs::is_regular_file(out.dbPath, ec)) {
        std::string readError;
        if (auto store = engine::SqliteStore::OpenReadOnly(out.dbPath, &readError)) {
            out.store = std::move(store);
            out.mode = SaveHealth::Mode::ReadOnly;
            out.reason = writeError;
            engine::Log::Error("存档只读 " + writeError +
                               "; the save is opened for reading only: nothing new is kept");
            return out;
        }
        writeError += "; reading it failed too: " + readError;
    }
    out.store = std::make_unique<engine::MemoryStore>();
    out.mode = SaveHealth::Mode::Unwritable;
    out.reason = writeError;
    engine::Log::Error("存档无法写入 " + writeError +
                       "; the game plays on a save in memory: nothing is kept");
    return out;
}

// The running store is replaced only as the last step, so a failure before that leaves the session
// on the store it had, with its records intact.
bool ReopenForWriting(const std::string& dbPath, engine::SwappableStore& store, std::string* why) {
    std::unique_ptr<engine::SqliteStore> next = engine::SqliteStore::Open(dbPath, why);
    if (!next) return false;
    // The cast gives null for a store that is not in memory, and then nothing is copied.
    if (auto* memory = dynamic_cast<engine::MemoryStore*>(&store.Inner())) {
        // Everything the session kept in memory (the records, the preferences) goes to the file.
        next->BeginBatch();
        // Keys found only in the file are left as they are; nothing is deleted from it.
        for (const std::string& key : memory->Keys())
            if (std::optional<std::string> value = memory->Get(key)) next->Set(key, *value);
        if (!next->CommitBatch()) {
            if (why) *why = "the records in memory could not be written";
            return false;
        }
    }
    return store.Replace(std::move(next));
}
