#include "player/GameManager.h"

#include "audio/AudioManager.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "framework/GameLanuncher.h"
#include "player/BasicCameraFollow.h"
#include "production/BuildingServices.h"
#include "save/UserDataServices.h"
#include "world/MapServices.h"

void GameManager::Init() {
    // A GameManager made without editor references (no level) takes the scene's main camera.
    if (!mainCamera) mainCamera.Reset(engine::Camera::Main(GetScene()));
    if (engine::Camera* camera = mainCamera.Get()) {
        basicCameraFollow.Reset(camera->Owner().GetComponent<BasicCameraFollow>());
        defaultViewSize = camera->orthographicSize;
    }
    auto* launcher = GameLanuncher::Ins;
    mapServices = launcher->GetService<MapServices>();
    buildingServices = launcher->GetService<BuildingServices>();
    userDataServices = launcher->GetService<UserDataServices>();
}

void GameManager::OnStart() {
    audioManager = GameLanuncher::Ins->GetManager<AudioManager>();
    if (audioManager && userDataServices) audioManager->SwitchMusic(userDataServices->MusicEnable());
}

void GameManager::SaveAll() {
    if (mapServices) mapServices->SaveMapDatas();
    if (buildingServices) buildingServices->SaveBuildingDatas();
    if (userDataServices) userDataServices->SaveUserData();
}

void GameManager::SetCaemraTarget(engine::SceneObject* target) {
    if (BasicCameraFollow* follow = basicCameraFollow.Get()) follow->followTarget.Reset(target);
}

void GameManager::SetCamerPosition(engine::Vec2 position) {
    engine::Camera* camera = mainCamera.Get();
    if (!camera) return;
    engine::Transform& t = camera->transform();
    t.SetPosition({position.x, position.y, t.Position().z});
}

void GameManager::SetCameraOffset(engine::Vec2 offset) {
    if (BasicCameraFollow* follow = basicCameraFollow.Get()) follow->offset = {offset.x, offset.y, 0};
}

void GameManager::SetCameraViewSize(float size) {
    if (engine::Camera* camera = mainCamera.Get()) camera->orthographicSize = size;
}

void GameManager::SetCameraViewToDefault() {
    SetCameraViewSize(defaultViewSize);
}

// The records are read in the services' Init, so every occasion can write them whole, even one
// that comes while the game is still loading.
void GameManager::FocusChanged(bool focused) {
    if (!focused) SaveAll();
}

void GameManager::PauseChanged(bool paused) {
    if (paused) SaveAll();
}

void GameManager::Quitting() {
    SaveAll();
}
