#pragma once
// Owns the main camera: places it, changes its framing and zoom on request, and hands the
// application's notifications (focus, pause, quit) to the save scheduler, which writes the records.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/ManagerBase.h"
#include "player/SaveScheduler.h"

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

    /// Called by a confirmed quit before it ends the game: false (the quit is held, a toast names
    /// the failure) when the records cannot be written; confirming again quits all the same.
    bool SaveBeforeQuit();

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
    SaveScheduler saveScheduler;

  protected:
    void Destroyed() override;
    void FocusChanged(bool focused) override;
    void PauseChanged(bool paused) override;
    void Quitting() override;
};
