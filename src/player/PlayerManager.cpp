#include "player/PlayerManager.h"

#include "engine/core/Scene.h"
#include "framework/GameLanuncher.h"
#include "player/Player.h"
#include "save/UserDataServices.h"
#include "ui/UIManager.h"

void PlayerManager::OnAwake() {
    if (GameLanuncher* launcher = GameLanuncher::Ins) {
        userDataServices = launcher->GetService<UserDataServices>();
        uIManager = launcher->GetManager<UIManager>();
    }
    // A PlayerManager made without editor references (one the level did not place) takes the
    // scene's player.
    if (!player) {
        auto found = GetScene().FindComponents<Player>(true);
        if (!found.empty()) player.Reset(found.front());
    }
    if (Player* p = player.Get()) p->Init();
}

void PlayerManager::OnSaveData() {
    Player* p = player.Get();
    if (!p || !userDataServices) return;
    userDataServices->SavePlayerPosition(p->transform().Position2D());
}
