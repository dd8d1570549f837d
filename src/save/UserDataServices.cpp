/*
 * Loads the player's record, keeps it within its limits and applies the game's changes to it. Init
 * reads the record and checks what can be judged without tables; OnStart then fetches the item and
 * upgrade tables and checks it again against them. Until OnStart has run, there is no cost list
 * and the backpack counts as fully upgraded. Resource, slot and prop changes go into userData
 * first and are then announced, so a subscriber reads the new values. Slots and tasks are emptied
 * in place, which keeps the indexes of their neighbours valid.
 */
#include "save/UserDataServices.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "ads/SDKManager.h"
#include "engine/core/Log.h"
#include "framework/GameLookup.h"
#include "save/RecordStore.h"
#include "save/SavedValueCheck.h"
#include "tables/GameServices.h"
#include "tables/ItemServices.h"

namespace {

/// The stored record against the item table and the backpack's upgrades, once both are loaded.
void CheckStoredUserData(UserData& data, const ItemServices* items, const GameServices* game) {
    UserDataRules rules;
    rules.maxTasks = UserDataServices::kMaxTasks;
    // An empty table counts as not loaded, since a lookup in it would make each stored item look
    // unknown.
    if (items && !items->itemConfigDIC.empty())
        rules.item = [items](int id) -> const ItemConfig* {
            auto it = items->itemConfigDIC.find(id);
            return it == items->itemConfigDIC.end() ? nullptr : &it->second;
        };
    if (game && !game->commonData.Knapsack.empty()) {
        // There is one cost per upgrade, so packerLevel equals this size once all are bought. With
        // 3 costs and a BackpackGrid of 4 the slot limit is kStartSlots + 12, cut to 28 if larger.
        // The 64-bit product lets a huge table value reach that cut instead of overflowing.
        const int levels = static_cast<int>(game->commonData.Knapsack.size());
        rules.maxPackerLevel = levels;
        rules.maxSlots = static_cast<int>(
            std::min<long long>(UserData::kStartSlots + static_cast<long long>(levels) *
                                                            std::max(game->commonData.BackpackGrid, 0),
                                UserDataServices::kMaxPackerSlots));
    } else {
        // Without the upgrades only what is below the range can be told; which goods stack (for
        // merging the slots past the last) is known only with the item table.
        rules.maxPackerLevel = INT_MAX;
    }
    SavedValueCheck check(UserDataServices::kSaveKey);
    CheckUserData(data, rules, check);
}

}  // namespace

void UserDataServices::Init() {
    LoadUserDatas();
}

void UserDataServices::OnStart() {
    gameServices = &Game().Service<GameServices>();
    itemServices = &Game().Service<ItemServices>();
    CheckStoredUserData(userData, itemServices, gameServices);
}

// --- the record -------------------------------------------------------------------------------

void UserDataServices::LoadUserDatas() {
    userData = UserData();
    engine::KeyValueStore* store = Game().Env().store;
    if (!store) return;
    if (LoadRecord(*store, kSaveKey, userData) != RecordLoad::Loaded) return;
    // Every amount is addressed by its resource index: a shorter list would be read past its end.
    if (userData.resources.size() < static_cast<size_t>(UserData::kResourceCount)) {
        engine::Log::Error("存档数据不完整 record \"" + std::string(kSaveKey) + "\" holds " +
                           std::to_string(userData.resources.size()) +
                           " resource amounts; the missing ones start at 0");
        userData.resources.resize(UserData::kResourceCount, 0);
    }
    // What needs no table is checked at once, so that even a quit during loading writes sane
    // values; the item table and the upgrades follow in OnStart.
    CheckStoredUserData(userData, nullptr, nullptr);
}

void UserDataServices::SaveUserData() {
    // The player manager puts the player's current position into the record first.
    saving_.OnNext(true);
    engine::KeyValueStore* store = Game().Env().store;
    if (!store) return;
    SaveRecord(*store, kSaveKey, userData);
}

// --- resources --------------------------------------------------------------------------------

int UserDataServices::ResourceIndex(UserResourcesType type) const {
    const int index = static_cast<int>(type);
    if (index < 0 || index >= static_cast<int>(userData.resources.size())) {
        engine::Log::Error("错误的资源类型: " + std::to_string(index));
        return -1;
    }
    return index;
}

int UserDataServices::GetUserResources(UserResourcesType type) const {
    const int index = ResourceIndex(type);
    return index >= 0 ? userData.resources[static_cast<size_t>(index)] : 0;
}

// A spend is all or nothing: with 30 held, -30 leaves 0 and returns true, while -50 would give
// -20, so it changes nothing and returns false. An invalid type is refused with false too.
bool UserDataServices::UtilityCurvesResources(int value, UserResourcesType type) {
    bool applied = false;
    if (const int index = ResourceIndex(type); index >= 0) {
        int& held = userData.resources[static_cast<size_t>(index)];
        // In 64 bits: a gain past the integer maximum stops there instead of wrapping negative.
        const int64_t after = static_cast<int64_t>(held) + value;
        if (after >= 0) {
            // The event gets the real difference, not `value`: at 5 below the integer maximum, a
            // gain of 10 is passed on as 5.
            const int before = held;
            held = static_cast<int>(std::min<int64_t>(after, INT_MAX));
            applied = true;
            if (type == UserResourcesType::Gold) CountPlayEvent(PlayEvent::GoldEarned, held - before);
        }
    }
    // Published for a refused spend too, so a subscriber must not take the notice as proof that an
    // amount changed.
    userResourceOnChanged.OnNext(true);
    return applied;
}

void UserDataServices::SavePlayerPosition(engine::Vec2 position) {
    userData.playerPositionX = position.x;
    userData.playerPositionY = position.y;
}

// --- collecting and the backpack --------------------------------------------------------------

bool UserDataServices::OnCollectItem(const ItemConfig& config, int count) {
    switch (config.Kind()) {
        case ItemKind::Goods:
            if (count <= 0) return false;
            // Each unit may need its own slot. Units stored before a failure stay: with two free
            // slots, 3 units of a non-stacking item fill both and return false, so false does not
            // mean that nothing was taken.
            for (int i = 0; i < count; ++i)
                if (!AddItem(config)) return false;
            return true;
        case ItemKind::Resource:
            if (count > 0) {
                // A resource item's ID doubles as its UserResourcesType value, so the IDs in the
                // item table must match the enum.
                UtilityCurvesResources(count, static_cast<UserResourcesType>(config.ID));
                resourcesCollected_.OnNext(true);
            }
            return true;
        case ItemKind::Prop:
            if (count > 0) AddProp(config, count);
            return true;
    }
    return false;
}

bool UserDataServices::AddItem(const ItemConfig& config) {
    auto& slots = userData.userItemDatas;
    // A stacking item already held needs no empty slot, so it still fits into a full backpack. Its
    // first unit takes an empty slot like other goods.
    if (config.Stacked == 1) {
        auto held = std::find_if(slots.begin(), slots.end(),
                                 [&](const UserItemData& s) { return s.id == config.ID; });
        if (held != slots.end()) {
            held->count += 1;
            userItemDataOnChanged.OnNext(true);
            return true;
        }
    }
    auto empty = std::find_if(slots.begin(), slots.end(), [](const UserItemData& s) { return !s.HasItem(); });
    if (empty == slots.end()) {
        engine::Log::Error("背包无空位");
        return false;
    }
    *empty = UserItemData{config.ID, 1};
    userItemDataOnChanged.OnNext(true);
    return true;
}

void UserDataServices::SubItemOnIndex(int index) {
    if (index < 0 || index >= static_cast<int>(userData.userItemDatas.size())) {
        engine::Log::Error("背包格子不存在: " + std::to_string(index));
        return;
    }
    // Clears the whole stack whatever its count. The slot itself stays, because the length of the
    // list is the size of the backpack.
    userData.userItemDatas[static_cast<size_t>(index)] = UserItemData{};
    userItemDataOnChanged.OnNext(true);
}

UserItemData UserDataServices::GetItemDataOnIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(userData.userItemDatas.size())) return UserItemData{};
    return userData.userItemDatas[static_cast<size_t>(index)];
}

bool UserDataServices::ItemDatasHasData() const {
    return std::any_of(userData.userItemDatas.begin(), userData.userItemDatas.end(),
                       [](const UserItemData& s) { return s.HasItem(); });
}

// --- backpack upgrades ------------------------------------------------------------------------

const std::vector<int>* UserDataServices::Knapsack() const {
    return gameServices ? &gameServices->commonData.Knapsack : nullptr;
}

int UserDataServices::BackpackGrid() const {
    return gameServices ? gameServices->commonData.BackpackGrid : 0;
}

bool UserDataServices::PackerIsLevelMax() const {
    const std::vector<int>* knapsack = Knapsack();
    // Without a table there are 0 levels, and the answer below is true. GetPackerLevelUpCost
    // relies on this: after a false answer the cost list exists and packerLevel is a valid index
    // into it.
    const int levels = knapsack ? static_cast<int>(knapsack->size()) : 0;
    // The slots can end the upgrades as well as the level: with 3 levels and a grid of 4,
    // kStartSlots + 12 slots are the maximum even while packerLevel is still 2.
    const int slots = static_cast<int>(userData.userItemDatas.size());
    // A level outside the cost list (a stored record from another table) counts as the maximum
    // rather than reading past the list.
    return userData.packerLevel >= levels || userData.packerLevel < 0 ||
           slots >= static_cast<long long>(levels) * BackpackGrid() + UserData::kStartSlots;
}

int UserDataServices::GetPackerLevelUpCost() const {
    if (PackerIsLevelMax()) return 0;
    return (*Knapsack())[static_cast<size_t>(userData.packerLevel)];
}

bool UserDataServices::PackerLevelUp() {
    if (PackerIsLevelMax()) return false;
    // A price below 0 in the table would pay the player (and its negation can overflow).
    const int cost = std::max(GetPackerLevelUpCost(), 0);
    // Asked first so that a purchase the player cannot afford returns quietly;
    // UtilityCurvesResources would publish a notice even when it refuses.
    if (GetUserResources(UserResourcesType::Gold) < cost) return false;
    if (!UtilityCurvesResources(-cost, UserResourcesType::Gold)) return false;
    bool appended = false;
    // The limit is tested slot by slot, so an upgrade can be cut short: from 26 slots a grid of 4
    // adds only 2 and stops at 28.
    for (int i = 0; i < BackpackGrid(); ++i) {
        if (static_cast<int>(userData.userItemDatas.size()) <= kMaxPackerSlots - 1) {
            userData.userItemDatas.push_back(UserItemData{});
            appended = true;
        }
    }
    // Raised before the slot notice, so a subscriber asking for the next cost gets the new
    // level's. The notice for the payment came earlier, with the old level and slots.
    userData.packerLevel += 1;
    if (appended) userItemDataOnChanged.OnNext(true);
    return true;
}

// --- props ------------------------------------------------------------------------------------

void UserDataServices::AddProp(int id, int count) {
    auto& props = userData.propDatas;
    auto it = std::find_if(props.begin(), props.end(), [&](const PropData& p) { return p.ID == id; });
    if (it != props.end())
        it->count = static_cast<int>(
            std::clamp<long long>(static_cast<long long>(it->count) + count, INT_MIN, INT_MAX));
    else
        props.push_back(PropData{id, count});
    userPropOnChanged.OnNext(true);
}

void UserDataServices::AddProp(const ItemConfig& config, int count) {
    if (config.Kind() != ItemKind::Prop) {
        engine::Log::Error("错误的处理 该物品不属于道具类型 ID: " + std::to_string(config.ID));
        return;
    }
    AddProp(config.ID, count);
}

void UserDataServices::SubProp(int id, int count) {
    auto& props = userData.propDatas;
    auto it = std::find_if(props.begin(), props.end(), [&](const PropData& p) { return p.ID == id; });
    if (it == props.end()) return;
    it->count -= count;
    // Taking 3 from a counter of 2 gives -1 and removes the entry, so GetPropData then returns
    // nullptr.
    if (it->count <= 0) props.erase(it);
    userPropOnChanged.OnNext(true);
}

// The pointer leads into propDatas and must not be kept: AddProp may move the vector's storage,
// and SubProp may erase or shift entries.
const PropData* UserDataServices::GetPropData(int id) const {
    for (const PropData& p : userData.propDatas)
        if (p.ID == id) return &p;
    return nullptr;
}

// --- tutorial ---------------------------------------------------------------------------------

void UserDataServices::SetGuideStepComplete(int step) {
    if (userData.guideComplete || step < userData.guideStep) return;
    static const char* const kEvents[GuideStep::kCount] = {"Guide_1", "Guide_2", "Guide_3", "Guide_4"};
    // Skipped steps send no event: from step 0, completing step 2 sends only Guide_3 and moves
    // guideStep to 3. A step past the last sends nothing but still ends the tutorial below.
    if (step >= 0 && step < GuideStep::kCount) Game().Adverts().GAEvent(kEvents[step]);
    userData.guideStep = step + 1;
    if (userData.guideStep >= GuideStep::kCount) userData.guideComplete = true;
}

// --- islands ----------------------------------------------------------------------------------

int UserDataServices::GetMapUnlockCost(int mapID) const {
    for (const MapUnlockData& m : userData.mapUnlockDatas)
        if (m.mapID == mapID) return m.cost;
    return -1;
}

void UserDataServices::SetMapUnlockCost(int mapID, int cost) {
    // Overwriting in place keeps one entry per island; GetMapUnlockCost stops at the first match
    // and would miss a later one.
    for (MapUnlockData& m : userData.mapUnlockDatas) {
        if (m.mapID == mapID) {
            m.cost = cost;
            return;
        }
    }
    userData.mapUnlockDatas.push_back(MapUnlockData{mapID, cost});
}

// --- hint signs -------------------------------------------------------------------------------

bool UserDataServices::GetTipsIsLooked(int tipsID) const {
    const auto& looked = userData.tipsLooked;
    return std::find(looked.begin(), looked.end(), tipsID) != looked.end();
}

void UserDataServices::SetTipsLooked(int tipsID) {
    if (!GetTipsIsLooked(tipsID)) userData.tipsLooked.push_back(tipsID);
}

// --- checks against the loaded level ----------------------------------------------------------

void UserDataServices::DropUnknownIslands(const std::function<bool(int)>& isIsland) {
    SavedValueCheck check(kSaveKey);
    CheckUserIslands(userData, isIsland, check);
}

void UserDataServices::DropUnknownReadSigns(const std::set<int>& signs) {
    auto& read = userData.tipsLooked;
    const size_t before = read.size();
    // The kept IDs move forward in their order and the rest is cut off. An empty `signs` drops
    // them all, so the level's signs must be known before this is called.
    read.erase(std::remove_if(read.begin(), read.end(), [&](int id) { return !signs.count(id); }),
               read.end());
    if (read.size() == before) return;
    SavedValueCheck check(kSaveKey);
    check.Report("tipsLooked", std::to_string(before - read.size()) + " entries",
                 "name no sign of the level; dropped");
}

// --- held tasks -------------------------------------------------------------------------------

void UserDataServices::SetTaskDatas(const std::vector<TaskData>& list) {
    if (&list == &userData.taskDatas) return;
    auto& held = userData.taskDatas;
    // The list is never shortened: 2 entries written over 3 leave the third as it was. A task ends
    // through RemoveTask, not by being left out here.
    for (size_t i = 0; i < list.size(); ++i) {
        if (i < held.size())
            held[i] = list[i];
        else
            held.push_back(list[i]);
    }
}

bool UserDataServices::TaskIsMax() const {
    const auto& held = userData.taskDatas;
    // Length alone does not decide, because RemoveTask leaves empty entries behind: three entries
    // with one of them empty still have room.
    if (held.size() < static_cast<size_t>(kMaxTasks)) return false;
    return std::none_of(held.begin(), held.end(), [](const TaskData& t) { return !t.HasTask(); });
}

bool UserDataServices::TaskIsHas(int taskID) const {
    const auto& held = userData.taskDatas;
    return std::any_of(held.begin(), held.end(),
                       [&](const TaskData& t) { return t.HasTask() && t.taskID == taskID; });
}

bool UserDataServices::TaskIsComplete(int taskID) const {
    for (const TaskData& t : userData.taskDatas)
        if (t.HasTask() && t.taskID == taskID) return t.IsComplete();
    return false;
}

void UserDataServices::AddTask(int taskID) {
    if (TaskIsMax() || !taskTargets) return;
    int target = 0;
    // The target is looked up before an entry is touched, so a task missing from the table leaves
    // the list unchanged.
    if (!taskTargets->TaskTarget(taskID, target)) return;
    auto& held = userData.taskDatas;
    // Empty entries are reused first, so that removals do not make the list grow. A new entry's
    // address is taken after emplace_back has done any reallocation.
    auto empty = std::find_if(held.begin(), held.end(), [](const TaskData& t) { return !t.HasTask(); });
    TaskData* entry = nullptr;
    if (empty != held.end())
        entry = &*empty;
    else if (held.size() < static_cast<size_t>(kMaxTasks))
        entry = &held.emplace_back();
    if (!entry) return;
    entry->taskID = taskID;
    entry->value = 0;
    entry->target = target;
}

void UserDataServices::RemoveTask(int taskID) {
    for (TaskData& t : userData.taskDatas) {
        if (t.HasTask() && t.taskID == taskID) {
            // Emptied, not erased: the other tasks keep the indexes SetTaskDatas writes by, and
            // AddTask can fill the place again.
            t.SetEmpty();
            return;
        }
    }
}
