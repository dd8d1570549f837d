#pragma once
// Owns the player: starts it once every service has started and hands its position to the save
// record when the record is written. It throws the task rewards TaskServices publishes at the
// player.
#include "engine/core/Ref.h"
#include "engine/rx/Subscription.h"
#include "framework/ManagerBase.h"
#include "world/PlayerWhereabouts.h"

class Player;
class PoolManager;
struct TaskRewardDrop;
class UserDataServices;

class PlayerManager : public ManagerBase, public PlayerWhereabouts {
  public:
    TW_CLASS_NAME(PlayerManager)

    /// Looks up the services and managers, then starts the player (saved position, camera jump).
    void OnAwake() override;
    /// Stores the player's current position in the save record (SavePlayerPosition).
    void OnSaveData();

    /// The player (editor; without one, the scene's player at OnAwake).
    engine::Ref<Player> player;
    engine::SceneObject* PlayerObject() const override;
    UserDataServices* userDataServices = nullptr;

  protected:
    void Destroyed() override { serviceStreams_.Dispose(); }

  private:
    /// The reward's drops from the pool at the player, who alone may pick them up.
    void ThrowTaskReward(const TaskRewardDrop& reward);

    engine::rx::SubscriptionGroup serviceStreams_;
    engine::Ref<PoolManager> poolManager_;
};

// The world looks this manager up by the name PlayerWhereabouts gives.
static_assert(PlayerManager::kClassName == PlayerWhereabouts::kClassName,
              "PlayerWhereabouts names another class");
