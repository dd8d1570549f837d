#pragma once
// Opening the save of a save folder so that the game always plays: the save on disk for writing
// when it can be; an existing save that cannot be written (a read-only file system or file) for
// reading; else a save in memory. A second copy of the game on the same folder reads the save and
// never writes it, so that its quit cannot overwrite the first copy's progress. Each of the last
// three is reported on screen at start (SaveHealth).
#include <memory>
#include <string>

#include "save/SaveHealth.h"

namespace engine {
class FileLock;
class KeyValueStore;
class SwappableStore;
}  // namespace engine

struct OpenedSave {
    OpenedSave();
    ~OpenedSave();
    OpenedSave(OpenedSave&&) noexcept;
    OpenedSave& operator=(OpenedSave&&) noexcept;

    std::unique_ptr<engine::KeyValueStore> store;
    SaveHealth::Mode mode = SaveHealth::Mode::Writable;
    std::string reason;                      ///< why the save cannot be written; empty when it can
    std::string dbPath;                      ///< <save-dir>/save.db
    std::unique_ptr<engine::FileLock> lock;  ///< held while this copy of the game may write the save
    std::string damagedAside;  ///< where a damaged save file was moved, its readable rows salvaged
};

/// Opens the save in `saveDir` (made when missing); never fails. A save file SQLite calls damaged
/// is moved aside beside it (never deleted) and a new save starts with every row still readable. Only a
/// folder path the system cannot even hold (past its length limit) gives no store: `reason` says why.
OpenedSave OpenSaveFolder(const std::string& saveDir);

/// Opens `dbPath` for writing in place of the store `store` holds; what a store in memory holds
/// is written into the file first. False (`why` says why) when it still cannot be written.
bool ReopenForWriting(const std::string& dbPath, engine::SwappableStore& store, std::string* why);
