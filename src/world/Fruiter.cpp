/*
 * Keeps a fruit tree's cycle of shaking, harvest and regrowth. OnUpdateShow takes one fruit per
 * shake, OnCollect pays out once none are left and starts the growth timer, and Tick adds fruit
 * back one Interval at a time. The methods share fruitCount, the real amount, and collectCD, which
 * is above 0 only while the tree grows. The picture slots merely mirror fruitCount in proportion,
 * since a tree may have more or fewer slots than fruit.
 */
#include "world/Fruiter.h"

#include <algorithm>
#include <string>

#include "audio/SoundCue.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/AnimStateMachine.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/GameLookup.h"
#include "save/UserDataServices.h"
#include "tables/ItemServices.h"
#include "world/PlayerWhereabouts.h"
#include "world/PoolManager.h"
#include "world/services/MapServices.h"

namespace {
constexpr const char* kShakeState = "tree_shake";
}  // namespace

int Fruiter::VisibleSlots(int fruitCount, int count, int slots) {
    // A zero count would divide by zero below, so it shows nothing, like a tree without slots or
    // fruit. The product is taken in long long so that large values do not overflow int.
    if (count <= 0 || slots <= 0 || fruitCount <= 0) return 0;
    // Whole numbers, so that 3 of 5 on 5 slots is exactly 3 and never 2.9999.
    return std::min(slots, static_cast<int>(static_cast<long long>(fruitCount) * slots / count));
}

void Fruiter::Init() {
    mapServices = &Game().Service<MapServices>();
    itemServices = &Game().Service<ItemServices>();
    poolManager.Reset(&Game().Manager<PoolManager>());
    const MapFruiterData* saved = mapServices->GetMapFruiterData(ID);
    const bool hasRow = mapServices->fruiterConfigDIC.count(fruiterID) > 0;
    fruiterConfig = mapServices->GetFruiterConfig(fruiterID);
    collectCD = 0;

    if (!hasRow || fruiterConfig.Count <= 0) {
        // A content error: the tree stands there without fruit and never grows. Its saved count
        // is kept as it was, so mending the table gives the player's fruit back.
        engine::Log::Error("果树配置缺失: fruit tree '" + Owner().Name() + "' (ID " + std::to_string(ID) +
                           ") has kind " + std::to_string(fruiterID) +
                           ", which Store_FruiterConfig does not hold (or holds with Count 0)");
        // The emptied config has no drops or count to work with, and active set to false keeps
        // Tick from growing anything.
        fruiterConfig = FruiterConfig{};
        fruitCount = saved ? saved->fruitCount : 0;
        active = false;
        ClearItems();
        MakeInert(Owner());
        return;
    }

    const int count = fruiterConfig.Count;
    if (saved) {
        // The table's Count may be smaller than a saved amount: 8 saved fruit on a tree with Count
        // 5 become 5.
        fruitCount = std::clamp(saved->fruitCount, 0, count);
        if (fruitCount != saved->fruitCount)
            engine::Log::Info("fruit tree " + std::to_string(ID) + ": saved fruit " +
                              std::to_string(saved->fruitCount) + " is outside 0.." + std::to_string(count) +
                              "; using " + std::to_string(fruitCount));
        // A tree loaded with fruit missing waits a full Interval for its next one; a full tree has
        // no timer running.
        collectCD = fruitCount < count ? fruiterConfig.Interval : 0;
    } else {
        fruitCount = count;  // a tree starts full
    }
    active = true;

    if (!items.empty()) {
        // Required by the call but not used: this draw is only for the picture the slots show, and
        // OnCollect makes its own.
        int drawn = 0;
        const ItemConfig item = itemServices->GetDropItemConfig(fruiterConfig.DropID, drawn);
        engine::Sprite picture;
        if (const ItemSprite* sprite = itemServices->GetItemSprite(item.SpriteIndex))
            picture = engine::Sprite(sprite->path);
        for (const auto& slot : items)
            if (engine::SpriteRenderer* sr = slot.Get()) sr->sprite = picture;
    }
    ShowSlots(VisibleSlots(fruitCount, count, static_cast<int>(items.size())));
}

bool Fruiter::CanCollect() const {
    return HasRow() && fruitCount >= fruiterConfig.Count;
}

void Fruiter::Tick(float dt) {
    // A tree shaken only part of the way from full has collectCD at 0, so it does not regrow until
    // it is emptied and harvested.
    if (!active || fruitCount >= fruiterConfig.Count || collectCD <= 0) return;
    collectCD -= dt;
    if (collectCD >= 0) return;
    fruitCount += 1;
    // The timer restarts for each missing fruit and stops at the last one: a Count of 3 needs
    // three Intervals from empty.
    collectCD = fruitCount < fruiterConfig.Count ? fruiterConfig.Interval : 0;
    // Growing only switches slots on.
    const int shown = VisibleSlots(fruitCount, fruiterConfig.Count, static_cast<int>(items.size()));
    for (int i = 0; i < shown; ++i)
        if (engine::SpriteRenderer* sr = items[static_cast<size_t>(i)].Get()) sr->Owner().SetActive(true);
}

void Fruiter::OnUpdateShow() {
    SoundCue::Play(SoundCue::kShake);
    if (engine::AnimStateMachine* a = anim.Get()) {
        // A tree whose animator lacks this state is still shaken, just without the animation.
        if (a->HasState(kShakeState)) a->Play(kShakeState);
    }
    if (!HasRow() || fruitCount <= 0) return;  // nothing left to shake off
    fruitCount -= 1;
    // Counts slots for the missing fruit, not the remaining: a full tree with 4 fruit on 2 slots
    // gives 1 * 2 / 4 = 0 on the first shake and 2 * 2 / 4 = 1 on the second, when the first
    // picture falls.
    const int emptied =
        VisibleSlots(fruiterConfig.Count - fruitCount, fruiterConfig.Count, static_cast<int>(items.size()));
    const engine::Vec3 ground = transform().Position();
    for (int i = 0; i < emptied; ++i) {
        engine::SpriteRenderer* sr = items[static_cast<size_t>(i)].Get();
        // The loop starts from slot 0 on every shake, so slots emptied earlier are passed over and
        // do not drop a second fruit.
        if (!sr || !sr->Owner().ActiveSelf()) continue;
        if (PoolManager* pools = poolManager.Get())
            pools->GetFruit(sr->Owner().transform().Position(), ground, sr->sprite);
        sr->Owner().SetActive(false);
    }
}

void Fruiter::OnCollect() {
    // Only a tree shaken empty gives its harvest, once: the harvest sets it growing, and a tree
    // read back from a save with fruit missing is growing already.
    if (!HasRow() || fruitCount > 0 || collectCD > 0) return;
    fruitCount = 0;
    // Set before the draw, so a harvest that yields nothing still starts the regrowth, and a
    // second call is turned away by the check above.
    collectCD = fruiterConfig.Interval;
    int count = 0;
    const ItemConfig item = itemServices->GetDropItemConfig(fruiterConfig.DropID, count);
    if (count <= 0) return;
    Game().Service<UserDataServices>().CountPlayEvent(PlayEvent::FruitShaken, count);
    engine::SceneObject* player = Game().Manager<PlayerWhereabouts>().PlayerObject();
    if (PoolManager* pools = poolManager.Get())
        pools->OutDropItems(count, item, transform().Position2D(), player, true);
}

void Fruiter::OnRestore() {
    if (!HasRow()) return;
    // Stops any growth under way, since the tree is made full at once.
    collectCD = 0;
    fruitCount = fruiterConfig.Count;
    ShowSlots(static_cast<int>(items.size()));
}

void Fruiter::ClearItems() {
    ShowSlots(0);
}

void Fruiter::ShowSlots(int shown) {
    // Sets every slot on or off, unlike Tick, which only switches on, and OnUpdateShow, which only
    // switches off.
    for (size_t i = 0; i < items.size(); ++i)
        if (engine::SpriteRenderer* sr = items[i].Get()) sr->Owner().SetActive(static_cast<int>(i) < shown);
}
