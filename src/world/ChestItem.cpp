/*
 * Runs a chest from its pop-out to its reward. Init starts two clocks side by side: the move
 * tween, which ends in PopOutEnded, and the countdown, which ends in Disable. A touch opens the
 * chest at once after the pop-out and is remembered before it. OpenChest makes the random draws
 * and passes them to RollReward, which draws nothing itself, then gives the result out and
 * disables the chest. Init has to run first, because the later steps use the services and
 * chestData it stores.
 */
#include "world/ChestItem.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "framework/GameLookup.h"
#include "save/UserDataServices.h"
#include "tables/GameServices.h"
#include "tables/ItemServices.h"
#include "ui/base/UIManager.h"
#include "world/ChestRewardView.h"
#include "world/PoolManager.h"

namespace {
constexpr int kSpillKind = 0;
}  // namespace

void ChestItem::Init(const ChestData& data, engine::Vec2 position) {
    gameServices = &Game().Service<GameServices>();
    itemServices = &Game().Service<ItemServices>();
    userDataServices = &Game().Service<UserDataServices>();
    poolManager.Reset(&Game().Manager<PoolManager>());
    engine::Random& random = GetScene().random();
    // The two draws only choose a direction; normalizing makes the throw popupDistance long
    // whatever they were. With popupDistance 0.5, draws of 0.15 and 0.2 have length 0.25, become
    // (0.6, 0.8) and end as an offset of (0.3, 0.4).
    const float a = random.Range(-popupDistance, popupDistance);
    const float b = random.Range(-popupDistance, popupDistance);
    const engine::Vec3 from(position, 0);
    startForPosition = from + engine::Vec3(a, b, 0).Normalized() * popupDistance;

    transform().SetPosition(from);
    chestData = data;
    isWaited = false;
    playerTouches_ = false;

    // A tween left from an earlier Init would keep moving the object and could call PopOutEnded
    // too early for this run.
    if (startTween.IsPlaying()) startTween.Kill();
    startTween =
        engine::tween::Tweens(GetScene()).Move(Owner(), startForPosition, waitTime).OnComplete([this] {
            PopOutEnded();
        });

    existTime = chestData.existTime;
    ShowTime();
    countdown.Dispose();
    countdown = GetScene().Interval(1).Subscribe([this](const int64_t&) {
        // The label shows 0 for one tick before the chest ends: an existTime of 3 shows 3, 2, 1,
        // 0, and the fourth tick disables it.
        existTime -= 1;
        if (existTime < 0) {
            Disable();
            return;
        }
        ShowTime();
    });
}

void ChestItem::ShowTime() {
    if (engine::WorldText* text = timeText.Get()) text->text = GameServices::IntToTime_MS(existTime);
}

void ChestItem::PickChest() {
    if (isWaited) {
        OpenChest();
        return;
    }
    // Too early to open, so the touch is kept for PopOutEnded; LeaveChest clears it if the player
    // steps away first.
    playerTouches_ = true;
}

void ChestItem::PopOutEnded() {
    isWaited = true;
    // A chest that pops out under the player's feet opens now: no new touch would ever come while
    // the player stands on it, and it would run out of time there.
    if (playerTouches_) OpenChest();
}

ChestReward ChestItem::RollReward(int a, int p) const {
    ChestReward reward;
    int sum = 0;
    // Lists of unequal length are read only as far as both have an entry.
    const size_t n = std::min(chestData.valueWeights.size(), chestData.values.size());
    for (size_t i = 0; i < n; ++i) {
        sum += chestData.valueWeights[i];
        // Takes the first entry whose running weight sum reaches a. With weights 30, 50 and 20, a
        // draw of 45 passes the sum 30 and stops at 80, the second entry. If no sum reaches a,
        // hasItem stays false.
        if (sum < a) continue;
        reward.hasItem = true;
        if (itemServices) reward.item = itemServices->GetItemConfig(chestData.values[i]);
        // Only resources scale with what the player holds; other kinds keep the default count of
        // 1.
        if (reward.item.Kind() == ItemKind::Resource) {
            const int64_t held =
                userDataServices
                    ? userDataServices->GetUserResources(static_cast<UserResourcesType>(reward.item.ID))
                    : 0;
            // At most the ceiling of what is held counts, so a reward never grows with itself.
            const int64_t counted =
                chestData.heldCeiling > 0 ? std::min<int64_t>(held, chestData.heldCeiling) : held;
            const int64_t base = counted + gameServices->commonData.ChestResource;
            // p percent of it, rounded down, in whole numbers: 35 % of 200 is exactly 70.
            const int64_t product = static_cast<int64_t>(p) * base;
            // Plain division rounds toward zero, so a negative product is rounded away from it by
            // hand to stay a true floor: -150 gives -(249 / 100) = -2.
            const int64_t count = product >= 0 ? product / 100 : -((-product + 99) / 100);
            reward.count = static_cast<int>(std::clamp<int64_t>(count, INT_MIN, INT_MAX));
        }
        break;
    }
    return reward;
}

void ChestItem::OpenChest() {
    engine::Random& random = GetScene().random();
    const int a = random.Range(0, chestData.valueTotalWeights);
    // Stays 0 when mathRange is too short, which makes a resource reward count 0 and leaves other
    // items at 1.
    int p = 0;
    if (chestData.mathRange.size() >= 2)
        p = random.RangeInclusive(chestData.mathRange[0], chestData.mathRange[1]);
    else
        engine::Log::Error("宝箱配置错误: mathRange needs a lowest and a highest percentage");
    const ChestReward reward = RollReward(a, p);
    if (!reward.hasItem)
        engine::Log::Error("宝箱配置错误: the chest kind lists no item for the draw");
    else
        engine::Log::Info("宝箱打开 chest opened: kind " + std::to_string(chestData.type) + ", " +
                          std::to_string(reward.count) + " of item " + std::to_string(reward.item.ID) + " (" +
                          std::to_string(p) + " %)");

    if (chestData.type != kSpillKind) {
        // Copied into the callback by value, since the window may arrive after this method has
        // returned and its local reward is gone.
        const int count = reward.count;
        const ItemConfig item = reward.item;
        Game().Manager<UIManager>().OpenWindowsAsync<ChestRewardView>().Subscribe(
            [count, item](ChestRewardView* const& w) { w->SetData(count, item); });
    } else {
        Spill(reward);
    }
    Disable();
}

void ChestItem::Spill(const ChestReward& reward) {
    if (!reward.hasItem) return;
    if (PoolManager* pools = poolManager.Get())
        pools->DivideCountToDropItems(kSpillDrops, reward.count, reward.item, transform().Position2D(),
                                      nullptr, false);
}

void ChestItem::Disable() {
    countdown.Dispose();
    playerTouches_ = false;
    if (startTween.IsPlaying()) startTween.Kill();
    Owner().SetActive(false);
}

void ChestItem::Deactivated() {
    // However the chest went, its countdown must not outlive it.
    countdown.Dispose();
}
