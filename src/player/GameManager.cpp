/*
 * Gathers the camera references and services in Init, then starts the music and the save scheduler
 * in OnStart, which relies on the pointers Init stored. The camera setters do nothing when the
 * camera or its follow component is absent. Focus, pause and quit notifications go straight on to
 * the scheduler, which is attached before it is started.
 */
#include "player/GameManager.h"

#include "audio/AudioManager.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "framework/GameLookup.h"
#include "player/BasicCameraFollow.h"
#include "production/services/BuildingServices.h"
#include "production/services/ProductionServices.h"
#include "save/UserDataServices.h"
#include "world/services/MapServices.h"

void GameManager::Init() {
    // A GameManager made without editor references (no level) takes the scene's main camera.
    if (!mainCamera) mainCamera.Reset(engine::Camera::Main(GetScene()));
    if (engine::Camera* camera = mainCamera.Get()) {
        basicCameraFollow.Reset(camera->Owner().GetComponent<BasicCameraFollow>());
        // Read once, here: a zoom set before Init would become the default that
        // SetCameraViewToDefault returns to.
        defaultViewSize = camera->orthographicSize;
    }
    mapServices = &Game().Service<MapServices>();
    buildingServices = &Game().Service<BuildingServices>();
    userDataServices = &Game().Service<UserDataServices>();
    saveScheduler.Attach(
        {*mapServices, *buildingServices, *userDataServices, Game().Service<ProductionServices>()});
}

void GameManager::OnStart() {
    audioManager = &Game().Manager<AudioManager>();
    audioManager->SwitchMusic(userDataServices->MusicEnable());
    saveScheduler.Start(GetScene());
}

void GameManager::Destroyed() {
    saveScheduler.Stop();
}

bool GameManager::SaveBeforeQuit() {
    return saveScheduler.SaveBeforeQuit();
}

void GameManager::SetCameraTarget(engine::SceneObject* target) {
    if (BasicCameraFollow* follow = basicCameraFollow.Get()) follow->followTarget.Reset(target);
}

// Moves the camera but not its follow goal: with a target set, the next physics steps draw it back
// toward the target plus offset.
void GameManager::SetCameraPosition(engine::Vec2 position) {
    engine::Camera* camera = mainCamera.Get();
    if (!camera) return;
    engine::Transform& t = camera->transform();
    t.SetPosition({position.x, position.y, t.Position().z});
}

void GameManager::SetCameraOffset(engine::Vec2 offset) {
    // Replaces the old offset without keeping it, so a caller that shifts the view for a while has
    // to remember the value to restore.
    if (BasicCameraFollow* follow = basicCameraFollow.Get()) follow->offset = {offset.x, offset.y, 0};
}

void GameManager::SetCameraViewSize(float size) {
    if (engine::Camera* camera = mainCamera.Get()) camera->orthographicSize = size;
}

void GameManager::SetCameraViewToDefault() {
    SetCameraViewSize(defaultViewSize);
}

void GameManager::FocusChanged(bool focused) {
    saveScheduler.FocusChanged(focused);
}

void GameManager::PauseChanged(bool paused) {
    saveScheduler.PauseChanged(paused);
}

void GameManager::Quitting() {
    saveScheduler.Quitting();
}
