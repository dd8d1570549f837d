#pragma once
// Owns the main camera: places it, changes its framing and zoom on request, and writes the save
// records when the application loses focus, is paused or quits.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/rx/Subscription.h"
#include "framework/ManagerBase.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

class MapServices;
class BuildingServices;
class UserDataServices;
class AudioManager;
class BasicCameraFollow;

class GameManager : public ManagerBase {
  public:
    TW_CLASS_NAME(GameManager)

    /// Takes the follow component of the main camera, the services and the start zoom.
    void Init() override;
    /// Switches the music to the saved setting.
    void OnStart() override;

    /// Writes "MapData", "BuildingData" and "UserDatas", in this order.
    void SaveAll();
    /// A save occasion of its own: all four records in one transaction, told to the save's health.
    /// Runs every kSaveInterval seconds of play; true when the records reached the disk.
    bool RunSaveOccasion();
    /// Called by a confirmed quit before it ends the game: false (the quit is held, a toast names
    /// the failure) when the records cannot be written; confirming again quits all the same.
    bool SaveBeforeQuit();

    /// Seconds of play between two save occasions of the clock, so that a crash or a power cut
    /// costs at most this much; the focus, pause and quit occasions come on top.
    static constexpr double kSaveInterval = 60;
    static constexpr const char* kSaveFailedKey = "20090";   ///< toast: an occasion failed
    static constexpr const char* kUnwritableKey = "20091";   ///< toast at start: nothing will be kept
    static constexpr const char* kReadOnlyKey = "20092";     ///< toast at start: the save is read-only
    static constexpr const char* kQuitUnsavedKey = "20093";  ///< toast: the quit is held
    static constexpr const char* kSalvagedKey = "20095";     ///< toast at start: a damaged save was salvaged
    static constexpr const char* kInUseKey = "20094";        ///< toast at start: another copy holds the save

    /// The follow component follows `target` (none: the camera stays still).
    void SetCameraTarget(engine::SceneObject* target);
    /// The main camera jumps to (x, y), keeping its depth.
    void SetCameraPosition(engine::Vec2 position);
    /// The follow offset becomes (x, y, 0).
    void SetCameraOffset(engine::Vec2 offset);
    /// The main camera's orthographic size becomes `size`.
    void SetCameraViewSize(float size);
    /// Back to the orthographic size the camera had at start.
    void SetCameraViewToDefault();

    /// The orthographic main camera (editor; without one, the scene's main camera at Init).
    engine::Ref<engine::Camera> mainCamera;
    float defaultViewSize = 5;
    engine::Ref<BasicCameraFollow> basicCameraFollow;
    MapServices* mapServices = nullptr;
    BuildingServices* buildingServices = nullptr;
    UserDataServices* userDataServices = nullptr;
    AudioManager* audioManager = nullptr;

  private:
    /// Starts the save clock and tells the player of the save's failures.
    void WatchTheSave();
    void Toast(const char* key);

    engine::rx::Subscription saveClockDB;
    engine::rx::Subscription saveFailedDB;
    engine::rx::Subscription startWarningDB;
    bool quitHeld = false;

  protected:
    void Destroyed() override;
    void FocusChanged(bool focused) override;
    void PauseChanged(bool paused) override;
    void Quitting() override;
};
