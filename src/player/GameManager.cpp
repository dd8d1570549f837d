#include "player/GameManager.h"

#include "audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/GameLanuncher.h"
#include "player/BasicCameraFollow.h"
#include "production/BuildingServices.h"
#include "production/ProductionServices.h"
#include "save/SaveHealth.h"
#include "save/UserDataServices.h"
#include "tables/LanguageServices.h"
#include "ui/UIManager.h"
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
    WatchTheSave();
}

void GameManager::Destroyed() {
    saveClockDB.Dispose();
    saveFailedDB.Dispose();
    startWarningDB.Dispose();
}

void GameManager::WatchTheSave() {
    saveClockDB.Dispose();
    saveFailedDB.Dispose();
    startWarningDB.Dispose();
    saveClockDB = GetScene().Interval(kSaveInterval).Subscribe([this](const int64_t&) { RunSaveOccasion(); });
    SaveHealth* health = GameLanuncher::Ins->Env().saveHealth;
    if (!health) return;
    if (health->GetMode() == SaveHealth::Mode::Writable) {
        saveFailedDB = health->SubSaveFailed().Subscribe([this](const bool&) { Toast(kSaveFailedKey); });
        return;
    }
    // A save that cannot be written is told once, when the loading screen has gone.
    const char* key = health->GetMode() == SaveHealth::Mode::ReadOnly ? kReadOnlyKey : kUnwritableKey;
    startWarningDB = GetScene().Timer(0.5).Subscribe([this, key](const int64_t&) { Toast(key); });
}

void GameManager::Toast(const char* key) {
    GameLanuncher* launcher = GameLanuncher::Ins;
    LanguageServices* language = launcher ? launcher->GetService<LanguageServices>() : nullptr;
    const std::string text = language ? language->GetLanguage(key) : std::string();
    engine::Log::Info(std::string("save toast ") + key + ": " + text);
    if (UIManager* ui = launcher ? launcher->GetManager<UIManager>() : nullptr) ui->ShowNAG(text);
}

bool GameManager::RunSaveOccasion() {
    GameLanuncher* launcher = GameLanuncher::Ins;
    engine::KeyValueStore* store = launcher ? launcher->Env().store : nullptr;
    if (!store) return false;
    store->BeginBatch();
    SaveAll();
    if (ProductionServices* production = launcher->GetService<ProductionServices>())
        production->SaveProductionDatas();
    const bool committed = store->CommitBatch();
    SaveHealth* health = launcher->Env().saveHealth;
    return health ? health->OccasionEnded(committed) : committed;
}

bool GameManager::SaveBeforeQuit() {
    if (quitHeld) return true;  // the player was told and confirmed again
    if (RunSaveOccasion()) return true;
    quitHeld = true;
    saveFailedDB.Dispose();  // this toast says more than the plain failure one
    Toast(kQuitUnsavedKey);
    if (SaveHealth* health = GameLanuncher::Ins->Env().saveHealth;
        health && health->GetMode() == SaveHealth::Mode::Writable)
        saveFailedDB = health->SubSaveFailed().Subscribe([this](const bool&) { Toast(kSaveFailedKey); });
    engine::Log::Info("quit held: the records cannot be written; confirming again quits without them");
    return false;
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
