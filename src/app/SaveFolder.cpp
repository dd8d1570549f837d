/*
 * Tries three stores from best to worst: the SQLite file for writing, the same file for reading,
 * then memory. Each fallback keeps the write error as its reason, so the caller can tell why
 * saving is off.
 */
#include "app/SaveFolder.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "engine/storage/MemoryStore.h"
#include "engine/storage/SqliteStore.h"

namespace fs = std::filesystem;

OpenedSave OpenSaveFolder(const std::string& saveDir) {
    OpenedSave out;
    out.dbPath = (fs::path(saveDir) / "save.db").string();
    std::error_code made;
    fs::create_directories(saveDir, made);
    // Other errors are passed over here: the attempts to open the file below decide which store
    // results.
    if (made == std::errc::filename_too_long) {
        out.reason = "cannot make the save folder '" + engine::Printable(saveDir) + "': " + made.message();
        return out;
    }
    std::string writeError;
    if (auto store = engine::SqliteStore::Open(out.dbPath, &writeError)) {
        out.store = std::move(store);
        return out;
    }
    std::error_code ec;
    // Without an existing file there is nothing to read, so a new folder that cannot be written
    // goes straight to memory.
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
