#include "player/GameManager.h"

#include "audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/GameLookup.h"
#include "player/BasicCameraFollow.h"
#include "production/services/BuildingServices.h"
#include "production/services/ProductionServices.h"
#include "save/SaveHealth.h"
#include "save/UserDataServices.h"
#include "tables/LanguageServices.h"
#include "ui/base/UIManager.h"
#include "world/services/MapServices.h"

void GameManager::Init() {
    // A GameManager made without editor references (no level) takes the scene's main camera.
    if (!mainCamera) mainCamera.Reset(engine::Camera::Main(GetScene()));
    if (engine::Camera* camera = mainCamera.Get()) {
        basicCameraFollow.Reset(camera->Owner().GetComponent<BasicCameraFollow>());
        defaultViewSize = camera->orthographicSize;
    }
    mapServices = &Game().Service<MapServices>();
    buildingServices = &Game().Service<BuildingServices>();
    userDataServices = &Game().Service<UserDataServices>();
}

void GameManager::OnStart() {
    audioManager = &Game().Manager<AudioManager>();
    audioManager->SwitchMusic(userDataServices->MusicEnable());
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
    SaveHealth* health = Game().Env().saveHealth;
    if (!health) return;
    // A failed occasion is told while the save is writable: it may be so from the start or become so
    // (space came back on a full disk); one that cannot be written was told at start.
    saveFailedDB = health->SubSaveFailed().Subscribe([this, health](const bool&) {
        if (health->GetMode() == SaveHealth::Mode::Writable) Toast(kSaveFailedKey);
    });
    if (health->GetMode() == SaveHealth::Mode::Writable) {
        // What could be read of a damaged save file was kept: the player is told once.
        if (health->Salvaged())
            startWarningDB = GetScene().Timer(0.5).Subscribe([this](const int64_t&) { Toast(kSalvagedKey); });
        return;
    }
    // A save that cannot be written is told once, when the loading screen has gone.
    const SaveHealth::Mode mode = health->GetMode();
    const char* key = mode == SaveHealth::Mode::ReadOnly ? kReadOnlyKey
                      : mode == SaveHealth::Mode::InUse  ? kInUseKey
                                                         : kUnwritableKey;
    startWarningDB = GetScene().Timer(0.5).Subscribe([this, key](const int64_t&) { Toast(key); });
}

void GameManager::Toast(const char* key) {
    const std::string text = Game().Service<LanguageServices>().GetLanguage(key);
    engine::Log::Info(std::string("save toast ") + key + ": " + text);
    Game().Manager<UIManager>().ShowNAG(text);
}

bool GameManager::RunSaveOccasion() {
    engine::KeyValueStore* store = Game().Env().store;
    if (!store) return false;
    if (SaveHealth* health = Game().Env().saveHealth) health->OccasionStarting();
    store->BeginBatch();
    SaveAll();
    Game().Service<ProductionServices>().SaveProductionDatas();
    const bool committed = store->CommitBatch();
    SaveHealth* health = Game().Env().saveHealth;
    return health ? health->OccasionEnded(committed) : committed;
}

bool GameManager::SaveBeforeQuit() {
    if (quitHeld) return true;  // the player was told and confirmed again
    if (RunSaveOccasion()) return true;
    quitHeld = true;
    saveFailedDB.Dispose();  // this toast says more than the plain failure one
    Toast(kQuitUnsavedKey);
    if (SaveHealth* health = Game().Env().saveHealth;
        health && health->GetMode() == SaveHealth::Mode::Writable)
        saveFailedDB = health->SubSaveFailed().Subscribe([this](const bool&) { Toast(kSaveFailedKey); });
    engine::Log::Info("quit held: the records cannot be written; confirming again quits without them");
    return false;
}

void GameManager::SaveAll() {
    mapServices->SaveMapDatas();
    buildingServices->SaveBuildingDatas();
    userDataServices->SaveUserData();
}

void GameManager::SetCameraTarget(engine::SceneObject* target) {
    if (BasicCameraFollow* follow = basicCameraFollow.Get()) follow->followTarget.Reset(target);
}

void GameManager::SetCameraPosition(engine::Vec2 position) {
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
