#pragma once
// When the save records are written, and what the player is told of it. Each occasion writes its
// records in one transaction and tells the save's health how it went: on focus loss "MapData",
// "BuildingData" and "UserDatas"; on pause, on quit, every minute of play and before a quit
// confirmed in the settings window "ProductionData" too (the plots keep no state worth a focus
// save). An occasion that fails leaves the records in memory and the next one writes them all
// again, so a crash or a power cut costs at most a minute.
#include "engine/rx/Subscription.h"

namespace engine {
class Scene;
}  // namespace engine

class MapServices;
class BuildingServices;
class UserDataServices;
class ProductionServices;

class SaveScheduler {
  public:
    /// Seconds of play between two occasions of the clock; focus, pause and quit come on top.
    static constexpr double kSaveInterval = 60;
    static constexpr const char* kSaveFailedKey = "20090";   ///< toast: an occasion failed
    static constexpr const char* kUnwritableKey = "20091";   ///< toast at start: nothing will be kept
    static constexpr const char* kReadOnlyKey = "20092";     ///< toast at start: the save is read-only
    static constexpr const char* kQuitUnsavedKey = "20093";  ///< toast: the quit is held
    static constexpr const char* kSalvagedKey = "20095";     ///< toast at start: a damaged save was salvaged
    static constexpr const char* kInUseKey = "20094";        ///< toast at start: another copy holds the save

    /// The services whose records the occasions write.
    struct Writers {
        MapServices& map;
        BuildingServices& buildings;
        UserDataServices& user;
        ProductionServices& production;
    };

    SaveScheduler() = default;
    ~SaveScheduler() { Stop(); }
    SaveScheduler(const SaveScheduler&) = delete;
    SaveScheduler& operator=(const SaveScheduler&) = delete;

    /// Takes the writers. The records are read in the services' Init, so an occasion that comes
    /// while the game is still loading writes them whole.
    void Attach(const Writers& writers);
    /// Starts the clock in `scene` and tells the player of a save that cannot be written.
    void Start(engine::Scene& scene);
    /// Stops the clock and the toasts.
    void Stop();

    // The application's notifications.
    void FocusChanged(bool focused);
    void PauseChanged(bool paused);
    void Quitting();

    /// Before a confirmed quit: false (the quit is held, a toast names the failure) when the records
    /// cannot be written; confirming again quits all the same.
    bool SaveBeforeQuit();

  private:
    /// Writes "MapData", "BuildingData" and "UserDatas", in this order, in no transaction of its own.
    void WriteSharedRecords();
    /// An occasion of all four records; true when they reached the disk.
    bool RunOccasion();
    bool Occasion(bool withProduction);
    void Toast(const char* key);

    MapServices* map_ = nullptr;
    BuildingServices* buildings_ = nullptr;
    UserDataServices* user_ = nullptr;
    ProductionServices* production_ = nullptr;
    engine::rx::Subscription clockDB_;
    engine::rx::Subscription failedDB_;
    engine::rx::Subscription startWarningDB_;
    bool quitHeld_ = false;
};
