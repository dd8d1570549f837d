#include "player/SaveScheduler.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "framework/GameLookup.h"
#include "production/services/BuildingServices.h"
#include "production/services/ProductionServices.h"
#include "save/SaveHealth.h"
#include "save/UserDataServices.h"
#include "tables/LanguageServices.h"
#include "ui/base/UIManager.h"
#include "world/services/MapServices.h"

void SaveScheduler::Attach(const Writers& writers) {
    map_ = &writers.map;
    buildings_ = &writers.buildings;
    user_ = &writers.user;
    production_ = &writers.production;
}

void SaveScheduler::Start(engine::Scene& scene) {
    Stop();
    clockDB_ = scene.Interval(kSaveInterval).Subscribe([this](const int64_t&) { RunOccasion(); });
    SaveHealth* health = Game().Env().saveHealth;
    if (!health) return;
    // A failed occasion is told while the save is writable: it may be so from the start or become so
    // (space came back on a full disk); one that cannot be written was told at start.
    failedDB_ = health->SubSaveFailed().Subscribe([this, health](const bool&) {
        if (health->GetMode() == SaveHealth::Mode::Writable) Toast(kSaveFailedKey);
    });
    if (health->GetMode() == SaveHealth::Mode::Writable) {
        // What could be read of a damaged save file was kept: the player is told once.
        if (health->Salvaged())
            startWarningDB_ = scene.Timer(0.5).Subscribe([this](const int64_t&) { Toast(kSalvagedKey); });
        return;
    }
    // A save that cannot be written is told once, when the loading screen has gone.
    const SaveHealth::Mode mode = health->GetMode();
    const char* key = mode == SaveHealth::Mode::ReadOnly ? kReadOnlyKey
                      : mode == SaveHealth::Mode::InUse  ? kInUseKey
                                                         : kUnwritableKey;
    startWarningDB_ = scene.Timer(0.5).Subscribe([this, key](const int64_t&) { Toast(key); });
}

void SaveScheduler::Stop() {
    clockDB_.Dispose();
    failedDB_.Dispose();
    startWarningDB_.Dispose();
}

void SaveScheduler::FocusChanged(bool focused) {
    if (!focused) Occasion(false);
}

void SaveScheduler::PauseChanged(bool paused) {
    if (paused) Occasion(true);
}

void SaveScheduler::Quitting() {
    Occasion(true);
}

void SaveScheduler::WriteSharedRecords() {
    map_->SaveMapDatas();
    buildings_->SaveBuildingDatas();
    user_->SaveUserData();
}

bool SaveScheduler::RunOccasion() {
    return Occasion(true);
}

bool SaveScheduler::Occasion(bool withProduction) {
    engine::KeyValueStore* store = Game().Env().store;
    if (!store) return false;
    SaveHealth* health = Game().Env().saveHealth;
    if (health) health->OccasionStarting();
    store->BeginBatch();
    WriteSharedRecords();
    if (withProduction) production_->SaveProductionDatas();
    const bool committed = store->CommitBatch();
    return health ? health->OccasionEnded(committed) : committed;
}

bool SaveScheduler::SaveBeforeQuit() {
    if (quitHeld_) return true;  // the player was told and confirmed again
    if (RunOccasion()) return true;
    quitHeld_ = true;
    failedDB_.Dispose();  // this toast says more than the plain failure one
    Toast(kQuitUnsavedKey);
    if (SaveHealth* health = Game().Env().saveHealth;
        health && health->GetMode() == SaveHealth::Mode::Writable)
        failedDB_ = health->SubSaveFailed().Subscribe([this](const bool&) { Toast(kSaveFailedKey); });
    engine::Log::Info("quit held: the records cannot be written; confirming again quits without them");
    return false;
}

void SaveScheduler::Toast(const char* key) {
    const std::string text = Game().Service<LanguageServices>().GetLanguage(key);
    engine::Log::Info(std::string("save toast ") + key + ": " + text);
    Game().Manager<UIManager>().ShowNAG(text);
}
