#pragma once
// The task table and the task flow: which task each character offers and takes back, progress of
// the held tasks, accepting and handing in, and the task-state stream the markers and the HUD
// refresh on. The held tasks themselves live in the player's record (UserDataServices).
#include <map>
#include <string>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/rx/Subject.h"
#include "framework/ServiceBase.h"
#include "save/TaskTargets.h"
#include "tables/ItemConfig.h"
#include "tasks/records/TaskConfig.h"

class ItemServices;
class UserDataServices;

/// A task reward to throw at the player: the task, how many units, of which item.
struct TaskRewardDrop {
    int taskID = 0;
    int count = 0;
    ItemConfig item;
};

class TaskServices : public ServiceBase, public TaskTargets {
  public:
    TW_CLASS_NAME(TaskServices)
    ~TaskServices() override { resourcesCollected_.Dispose(); }

    /// Drops a task reward is split over.
    static constexpr int kRewardDropLimit = 10;

    /// Starts loading "Store_TaskConfig" (one asynchronous load).
    void Init() override;
    /// Fetches the item and user data services, hands the task table to the user data and follows
    /// its collected resources, and drops held tasks the table no longer has.
    void OnStart() override;

    /// Adds rows in file order: by Id, as the offered task of Accept_npc and the taken-back task
    /// of Commit_npc, the first row winning each time.
    void AddTaskConfigs(const std::vector<TaskConfig>& rows);

    /// The row; a row with Id -1 and nothing else for a missing ID (no message: empty held
    /// entries ask for -1 all the time).
    const TaskConfig& GetTaskConfig(int taskID) const;
    /// The row's C_param1; false for a missing ID.
    bool TaskTarget(int taskID, int& target) const override;
    /// The task the character offers, or -1.
    int QueryAcceptTaskInNPC(int npcID) const;
    /// The task the character takes back, or -1.
    int QueryCommitTaskInNPC(int npcID) const;
    /// Task `taskID` (-1: none) can be offered now: the held list has room and it is not held.
    /// A character's offer marker and its talk both ask this.
    bool TaskCanBeOffered(int taskID) const;
    /// Task `taskID` (-1: none) is held and complete, so its character takes it back. A
    /// character's hand-in marker and its talk both ask this.
    bool TaskCanBeHandedIn(int taskID) const;

    /// Recomputes the progress of every held task from the wood or stone held now, then publishes
    /// whether any entry has reached its target.
    void UpdateTaskSchedule();
    /// Takes the task (when the list has room), computes progress, publishes, sends "Npc_Pickup_<id>".
    void AcceptTask(int taskID);
    /// Hands a held, complete task in: takes the asked wood or stone, throws the reward at the
    /// player, empties the entry, publishes and sends "Npc_Finish_<id>". Nothing otherwise. A task
    /// whose reward the tables cannot give is dropped with an error, taking nothing.
    void CommitTask(int taskID);
    /// What a hand-in of held task `taskID` could not pay now: the resource type it asks (1 wood,
    /// 2 stone) and how much of it is missing; {-1, 0} when it can be paid or asks nothing.
    std::pair<int, int> HandInShortfall(int taskID) const;

    /// Both deliver every value of the task-state stream; subscribers only refresh on it.
    engine::rx::Observable<bool> SubTaskStateOnChange() const { return taskStateOnChange.AsObservable(); }
    engine::rx::Observable<bool> SubTaskOnCompleteState() const { return taskStateOnChange.AsObservable(); }

    std::map<int, TaskConfig> taskConfigDIC;
    std::map<int, int> acceptTaskInNpcDIC;  ///< character ID -> task it offers
    std::map<int, int> commitTaskInNpcDIC;  ///< character ID -> task it takes back

    /// Every reward rolled, inside CommitTask; the player manager throws it at the player.
    engine::rx::Observable<TaskRewardDrop> SubRewardThrown() const { return rewardThrown_.AsObservable(); }
    /// The error of a reward with nobody to throw it at: `missing` is "player" or "pool manager".
    static void LogNoRewardTarget(const TaskRewardDrop& reward, const char* missing);

    ItemServices* itemServices = nullptr;
    UserDataServices* userDataServices = nullptr;

  private:
    void LoadTaskConfigs();
    /// Checks the held entries against the table: an entry whose task has left it (a save from an
    /// older table) is emptied, and a known task's saved target that is not the table's (0 would
    /// count as done at once) takes the table's; one error each.
    void CheckHeldTasks();
    /// Why the reward of `row` cannot be given (a drop table or an item the tables lack), or "".
    std::string RewardProblem(const TaskConfig& row) const;
    /// Rolls the reward and publishes it (the player manager throws its drops from the pool at
    /// the player, who collects them).
    void ThrowReward(const TaskConfig& row);

    engine::rx::Subject<bool> taskStateOnChange;
    engine::rx::Subject<TaskRewardDrop> rewardThrown_;
    engine::rx::Subscription resourcesCollected_;
};
