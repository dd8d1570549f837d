/*
 * Connects the player to saving and task rewards. OnAwake subscribes to both streams, settles
 * which player is used and then starts it; afterwards the save stream leads to OnSaveData and the
 * reward stream to ThrowTaskReward. Both handlers look the player up again on each call and cope
 * with its absence.
 */
#include "player/PlayerManager.h"

#include "engine/core/Scene.h"
#include "framework/GameLookup.h"
#include "player/Player.h"
#include "save/UserDataServices.h"
#include "tasks/services/TaskServices.h"
#include "ui/base/UIManager.h"
#include "world/PoolManager.h"

engine::SceneObject* PlayerManager::PlayerObject() const {
    Player* p = player.Get();
    return p ? &p->Owner() : nullptr;
}

void PlayerManager::OnAwake() {
    userDataServices = &Game().Service<UserDataServices>();
    // Dropping earlier subscriptions first keeps a repeated OnAwake from saving and throwing
    // rewards twice.
    serviceStreams_.Dispose();
    serviceStreams_ += userDataServices->SubSaving().Subscribe([this](const bool&) { OnSaveData(); });
    poolManager_.Reset(&Game().Manager<PoolManager>());
    serviceStreams_ += Game().Service<TaskServices>().SubRewardThrown().Subscribe(
        [this](const TaskRewardDrop& reward) { ThrowTaskReward(reward); });
    // A PlayerManager made without editor references (one the level did not place) takes the
    // scene's player.
    if (!player) {
        auto found = GetScene().FindComponents<Player>(true);
        if (!found.empty()) player.Reset(found.front());
    }
    // Runs last, once the reference is settled; without a player nothing is started.
    if (Player* p = player.Get()) p->Init();
}

void PlayerManager::OnSaveData() {
    Player* p = player.Get();
    if (!p) return;
    userDataServices->SavePlayerPosition(p->transform().Position2D());
}

void PlayerManager::ThrowTaskReward(const TaskRewardDrop& reward) {
    PoolManager* pool = poolManager_.Get();
    Player* p = player.Get();
    if (!pool || !p) {
        // Names one missing side, the pool first: with both absent the log gets "pool manager",
        // and "player" only when the pool exists.
        TaskServices::LogNoRewardTarget(reward, pool ? "player" : "pool manager");
        return;
    }
    // A fixed target: no other picker (a drone passing by) can take the reward over.
    pool->DivideCountToDropItems(TaskServices::kRewardDropLimit, reward.count, reward.item,
                                 p->transform().Position2D(), &p->Owner(), true);
}
