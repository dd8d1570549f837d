#pragma once
// A random chest in the world: it pops out beside the spot, counts its lifetime down on its label
// and vanishes at the end unless the player touches it first. Tagged "Chest".
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/WorldText.h"
#include "engine/rx/Subscription.h"
#include "engine/tween/TweenManager.h"
#include "tables/ItemConfig.h"
#include "world/records/ChestData.h"

class GameServices;
class ItemServices;
class UserDataServices;
class UIManager;
class PoolManager;

/// What a chest holds: the item and how many.
struct ChestReward {
    bool hasItem = false;
    ItemConfig item;
    int count = 1;
};

class ChestItem : public engine::Component {
  public:
    /// Ten drops at most when a chest spills its reward.
    static constexpr int kSpillDrops = 10;

    /// Starts a chest of kind `data` at `position`.
    void Init(const ChestData& data, engine::Vec2 position);
    /// The player touched it: opens it once its pop-out has finished; a touch during the pop-out
    /// opens it when the pop-out ends, if the player still touches it then.
    void PickChest();
    /// The player's touch ended.
    void LeaveChest() { playerTouches_ = false; }
    /// Rolls the reward and gives it (spilled, or through the reward window), then ends.
    void OpenChest();
    /// The reward for an item draw `a` in [0, valueTotalWeights) and a percentage `p`.
    ChestReward RollReward(int a, int p) const;
    /// Ends the chest: stops its countdown and sends it back to its pool.
    void Disable();

    // Editor values.
    engine::Ref<engine::WorldText> timeText;
    float waitTime = 1;
    float popupDistance = 0.5f;

    ChestData chestData;
    engine::Vec3 startForPosition;
    int existTime = 0;
    bool isWaited = false;
    engine::tween::Tween startTween;
    engine::rx::Subscription countdown;

    GameServices* gameServices = nullptr;
    ItemServices* itemServices = nullptr;
    UserDataServices* userDataServices = nullptr;
    engine::Ref<PoolManager> poolManager;

  protected:
    void Deactivated() override;

  private:
    void ShowTime();
    void PopOutEnded();
    /// The player touches the chest (a touch during the pop-out waits for its end).
    bool playerTouches_ = false;
    void Spill(const ChestReward& reward);
};
