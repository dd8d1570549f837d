#pragma once
// Opening the save of a save folder so that the game always plays: the save on disk for writing
// when it can be; an existing save that cannot be written (a read-only file system) for reading;
// else a save in memory. Either of the last two is reported on screen at start (SaveHealth).
#include <memory>
#include <string>

#include "save/SaveHealth.h"

namespace engine {
class KeyValueStore;
}

struct OpenedSave {
    std::unique_ptr<engine::KeyValueStore> store;
    SaveHealth::Mode mode = SaveHealth::Mode::Writable;
    std::string reason;  ///< why the save cannot be written; empty when it can
    std::string dbPath;  ///< <save-dir>/save.db
};

/// Opens the save in `saveDir` (made when missing); never fails. Only a folder path the system
/// cannot even hold (past its length limit) gives no store: `reason` says why.
OpenedSave OpenSaveFolder(const std::string& saveDir);
