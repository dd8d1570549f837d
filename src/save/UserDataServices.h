#pragma once
// The player's save record "UserDatas" and its rules: resources, the backpack and props, the
// tutorial progress, gold delivered toward islands, hint signs read and the held tasks.
//
// Everything changes the record in memory only; SaveUserData (on focus loss, pause and quit) is
// the one writer. Changes to resources, backpack slots and props are announced on three streams
// that publish `true` synchronously inside the operation that changed them. The service knows no
// scene object and no task rule: a save publishes a saving notice first (the player manager puts
// the player's position in), collected resources are published for the task progress, and the
// task table is reached through TaskTargets.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/rx/Subject.h"
#include "framework/ServiceBase.h"
#include "save/PlayStatistics.h"
#include "save/TaskTargets.h"
#include "save/UserData.h"
#include "tables/ItemConfig.h"

class GameServices;
class ItemServices;

class UserDataServices : public ServiceBase {
  public:
    TW_CLASS_NAME(UserDataServices)

    static constexpr const char* kSaveKey = "UserDatas";
    /// The collect-all prop: fells every tree and stone on the open map at once.
    static constexpr int Const_CollectAllResourcePropID = 2001;
    /// The backpack never grows beyond this many slots.
    static constexpr int kMaxPackerSlots = 28;
    /// At most this many tasks are held at once.
    static constexpr int kMaxTasks = 3;

    /// Reads the record (no asynchronous loads).
    void Init() override;
    /// Fetches the services this one works with.
    void OnStart() override;

    // --- the record ---------------------------------------------------------------------------
    /// Reads "UserDatas", or starts a new record when it is absent (nothing is written then). A
    /// stored text that cannot be read is kept aside by the record store and replaced by a new one.
    void LoadUserDatas();
    /// Publishes the saving notice (the player manager stores the player's position), then writes
    /// the record.
    void SaveUserData();
    const UserData& GetUserData() const { return userData; }

    // --- resources ----------------------------------------------------------------------------
    /// The amount held of `type`.
    int GetUserResources(UserResourcesType type) const;
    /// Adds `value` (negative to spend) to `type`. A spend that would go below 0 changes nothing and
    /// returns false; adding always succeeds (gold added counts as earned in the summary). The
    /// resource stream publishes either way.
    bool UtilityCurvesResources(int value, UserResourcesType type);

    // --- settings and position -----------------------------------------------------------------
    bool MusicEnable() const { return userData.enableMusic; }
    void SetMusicEnable(bool isOn) { userData.enableMusic = isOn; }
    void SavePlayerPosition(engine::Vec2 position);
    engine::Vec2 GetSaveThePlayerPosition() const {
        return {userData.playerPositionX, userData.playerPositionY};
    }
    int GetUserSelectItemIndex() const { return userData.selectItemIndex; }
    void SetUserSelectItemIndex(int value) { userData.selectItemIndex = value; }

    // --- collecting and the backpack ------------------------------------------------------------
    /// Takes a collected item by its type: goods unit by unit into slots (false at the first unit
    /// that does not fit), resources into the amounts (then task progress), props into counters.
    bool OnCollectItem(const ItemConfig& config, int count);
    /// Adds one unit: onto the item's first slot when it stacks, else into the first empty slot;
    /// false with "背包无空位" when there is none.
    bool AddItem(const ItemConfig& config);
    /// Empties slot `index`.
    void SubItemOnIndex(int index);
    /// Slot `index`; an empty slot for an index outside the list.
    UserItemData GetItemDataOnIndex(int index) const;
    const std::vector<UserItemData>& GetUserItemDatas() const { return userData.userItemDatas; }
    /// True when any slot holds an item.
    bool ItemDatasHasData() const;

    // --- backpack upgrades ----------------------------------------------------------------------
    /// True when every upgrade of Knapsack is bought, or the slots already reach the last level.
    bool PackerIsLevelMax() const;
    /// Gold for the next upgrade; 0 at the maximum.
    int GetPackerLevelUpCost() const;
    /// Buys the next upgrade: BackpackGrid more slots (never beyond 28). False at the maximum or
    /// with too little gold.
    bool PackerLevelUp();

    // --- props ----------------------------------------------------------------------------------
    void AddProp(int id, int count);
    /// Adds to the prop `config` when it is a prop; logs an error for any other item.
    void AddProp(const ItemConfig& config, int count);
    /// Takes `count` from the prop; its entry goes at 0 or below. Nothing for a prop not owned.
    void SubProp(int id, int count);
    /// The prop's counter, or nullptr when the player owns none.
    const PropData* GetPropData(int id) const;

    // --- tutorial -------------------------------------------------------------------------------
    bool IsGuide() const { return !userData.guideComplete; }
    int GetGuideStep() const { return userData.guideStep; }
    /// Completes `step` (and skips any earlier ones) with its analytics event; ignored once the
    /// tutorial is over or for a step already passed.
    void SetGuideStepComplete(int step);
    /// Ends the tutorial without an event.
    void SetGuideComplete() { userData.guideComplete = true; }

    // --- islands --------------------------------------------------------------------------------
    /// Gold still owed on `mapID` as last stored; -1 when nothing is stored.
    int GetMapUnlockCost(int mapID) const;
    void SetMapUnlockCost(int mapID, int cost);

    // --- hint signs -----------------------------------------------------------------------------
    bool GetTipsIsLooked(int tipsID) const;
    void SetTipsLooked(int tipsID);

    // --- checks against the loaded level --------------------------------------------------------
    /// Drops the stored islands `isIsland` does not know (island 0 always exists), one error each.
    void DropUnknownIslands(const std::function<bool(int)>& isIsland);
    /// Drops the read hint signs that are not among `signs`, with one error naming how many.
    void DropUnknownReadSigns(const std::set<int>& signs);

    // --- held tasks -----------------------------------------------------------------------------
    std::vector<TaskData>& GetTaskDatas() { return userData.taskDatas; }
    /// Writes each given entry back at its index.
    void SetTaskDatas(const std::vector<TaskData>& list);
    /// True when three or more entries are held and none of them is empty.
    bool TaskIsMax() const;
    bool TaskIsHas(int taskID) const;
    bool TaskIsComplete(int taskID) const;
    /// Takes the task into the first empty entry (or a new one while fewer than three exist).
    /// Nothing when the list is full, no task table is known or the task is not in it.
    void AddTask(int taskID);
    /// Empties the entry holding `taskID`, if any.
    void RemoveTask(int taskID);

    // --- the first playthrough's figures (PlayStatistics.h) --------------------------------------
    void CountPlayEvent(PlayEvent event, int amount = 1) {
        ::CountPlayEvent(userData.summary, event, amount);
    }
    void CountPlaySeconds(int seconds) { ::CountPlaySeconds(userData.summary, seconds); }
    /// True the first time: everything is open now.
    bool FinishPlaythrough() { return ::FinishPlaythrough(userData.summary); }
    const PlaySummary& GetPlaySummary() const { return userData.summary; }

    // --- change streams -------------------------------------------------------------------------
    engine::rx::Observable<bool> SubUserResourceOnChanged() const {
        return userResourceOnChanged.AsObservable();
    }
    engine::rx::Observable<bool> SubUserItemDataOnChanged() const {
        return userItemDataOnChanged.AsObservable();
    }
    engine::rx::Observable<bool> SubUserPropOnChanged() const { return userPropOnChanged.AsObservable(); }
    /// Just before the record is written.
    engine::rx::Observable<bool> SubSaving() const { return saving_.AsObservable(); }
    /// Resources were collected (after the amounts changed): the held tasks' progress follows.
    engine::rx::Observable<bool> SubResourcesCollected() const { return resourcesCollected_.AsObservable(); }
    /// The task table AddTask reads the targets from (TaskServices hands itself in).
    void SetTaskTargets(const TaskTargets* targets) { taskTargets = targets; }

    const TaskTargets* taskTargets = nullptr;
    GameServices* gameServices = nullptr;
    ItemServices* itemServices = nullptr;

  private:
    friend class UserRecordAccess;  // the tests' access to the record (tests/support/)

    /// Index of `type` in the record's amounts, or -1 (with an error) for a type outside them.
    int ResourceIndex(UserResourcesType type) const;
    const std::vector<int>* Knapsack() const;
    int BackpackGrid() const;

    engine::rx::Subject<bool> userResourceOnChanged;
    engine::rx::Subject<bool> userItemDataOnChanged;
    engine::rx::Subject<bool> userPropOnChanged;
    engine::rx::Subject<bool> saving_;
    engine::rx::Subject<bool> resourcesCollected_;

    UserData userData;
};
