#include "player/GameManager.h"

#include "audio/AudioManager.h"
#include "framework/GameLanuncher.h"
#include "production/BuildingServices.h"
#include "save/UserDataServices.h"
#include "world/MapServices.h"

void GameManager::Init() {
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

// The records are read in the services' Init, so every occasion can write them whole, even one
// that comes while the game is still loading.
void GameManager::FocusChanged(bool focused) {
    if (!focused) SaveAll();
}

void GameManager::PauseChanged(bool paused) {
    if (paused) SaveAll();
}

void GameManager::Quitting() { SaveAll(); }
