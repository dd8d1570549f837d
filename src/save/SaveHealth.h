#pragma once
// Whether the player's progress reaches the disk.
//
// Every save occasion (focus loss, pause, quit, the minute clock and a confirmed quit, all set off
// by the save scheduler) writes its records in one transaction. When that transaction fails the
// records simply stay in memory, and the next occasion writes them again; the failure is
// published so that the game can tell the player. A save that cannot be written at all is known
// from the start: a save folder that cannot be written (the game plays on a save in memory) or an
// existing save on a read-only file system (opened for reading).
#include <functional>
#include <string>

#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"

class SaveHealth {
  public:
    enum class Mode {
        Writable,    ///< the save on disk, opened for writing
        ReadOnly,    ///< an existing save read from a file system that cannot be written
        Unwritable,  ///< no save could be opened: the records live in memory only
        InUse,       ///< another copy of the game holds the save: read (when it exists), never written
    };

    /// How the save was opened at start, with the reason when it is not writable.
    void SetMode(Mode mode, std::string reason);
    Mode GetMode() const { return mode_; }
    /// The save file was damaged: its readable rows went into a new save, the file to `aside`.
    void SetSalvaged(std::string aside) { salvagedAside_ = std::move(aside); }
    bool Salvaged() const { return !salvagedAside_.empty(); }
    /// How to open the save for writing again (true when it now is); tried before each occasion
    /// while the save could not be written at start, unless another copy of the game holds it.
    void SetReopen(std::function<bool()> reopen) { reopen_ = std::move(reopen); }
    /// Begins a save occasion: a save that could not be written (a disk that was full at start)
    /// becomes writable again when it can be, and this occasion then writes it.
    void OccasionStarting();

    /// Ends a save occasion; `committed` is the store's commit result. An occasion of a save that
    /// is not writable never reaches the disk, whatever the store said. Returns whether it did.
    bool OccasionEnded(bool committed);
    /// Whether the last occasion failed (false before the first).
    bool LastOccasionFailed() const { return lastFailed_; }
    /// Publishes `true` after every occasion that did not reach the disk.
    engine::rx::Observable<bool> SubSaveFailed() const { return saveFailed_.AsObservable(); }

  private:
    Mode mode_ = Mode::Writable;
    std::function<bool()> reopen_;
    std::string salvagedAside_;
    std::string reason_;
    bool lastFailed_ = false;
    engine::rx::Subject<bool> saveFailed_;
};
