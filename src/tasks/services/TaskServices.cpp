/*
 * Loads the task table, indexes it by character, and carries a task from offer through progress to
 * payment and reward. Rows stay in this service while held entries live in the user data, so each
 * step looks up the row by the entry's task ID. Init fills the maps through an asynchronous load;
 * OnStart needs them filled, because it checks the held entries against them. Collected resources,
 * accepting and handing in all end in a publish on taskStateOnChange, sent after the entries have
 * changed so that listeners recompute from current data.
 */
#include "tasks/services/TaskServices.h"

#include <algorithm>

#include "ads/SDKManager.h"
#include "engine/core/Log.h"
#include "framework/GameLookup.h"
#include "save/SavedValueCheck.h"
#include "save/UserDataServices.h"
#include "tables/ItemServices.h"
#include "tables/TableLoading.h"

namespace {
// Lets GetTaskConfig return a reference even for a missing ID. The Id must be set to -1 because a
// default row has 0, and the default Condition of 0 makes UpdateTaskSchedule leave an empty
// entry's value alone.
TaskConfig MissingTask() {
    TaskConfig row;
    row.Id = -1;
    return row;
}
const TaskConfig kNoTask = MissingTask();

}  // namespace

void TaskServices::Init() {
    // Must match the number of CheckAsyncLoadDone calls, which is the single one in
    // LoadTaskConfigs; another table would change both.
    ExpectAsyncLoads(1);
    // AddTaskConfigs never overwrites, so rows left from an earlier Init would win over the newly
    // loaded ones.
    taskConfigDIC.clear();
    acceptTaskInNpcDIC.clear();
    commitTaskInNpcDIC.clear();
    taskStateOnChange = engine::rx::Subject<bool>();
    LoadTaskConfigs();
}

void TaskServices::OnStart() {
    itemServices = &Game().Service<ItemServices>();
    userDataServices = &Game().Service<UserDataServices>();
    resourcesCollected_.Dispose();
    userDataServices->SetTaskTargets(this);
    resourcesCollected_ =
        userDataServices->SubResourcesCollected().Subscribe([this](const bool&) { UpdateTaskSchedule(); });
    CheckHeldTasks();
}

void TaskServices::CheckHeldTasks() {
    // A task table that did not load at all would drop every held task: keep them for a start
    // with the table back.
    if (taskConfigDIC.empty()) return;
    SavedValueCheck check(UserDataServices::kSaveKey);
    bool dropped = false;
    std::vector<TaskData>& held = userDataServices->GetTaskDatas();
    for (size_t i = 0; i < held.size(); ++i) {
        TaskData& entry = held[i];
        if (!entry.HasTask()) continue;
        auto row = taskConfigDIC.find(entry.taskID);
        if (row == taskConfigDIC.end()) {
            engine::Log::Error("held task " + std::to_string(entry.taskID) +
                               " is not in Store_TaskConfig any more: it is dropped from the held tasks");
            entry.SetEmpty();
            dropped = true;
            continue;
        }
        // A negative amount in the table counts as 0. With 50 in the table and 0 in the save, an
        // entry with progress 10 would pass as complete until its target is put back to 50.
        const int target = std::max(row->second.C_param1, 0);
        if (entry.target != target) {
            check.Report("taksDatas[" + std::to_string(i) + "].target", std::to_string(entry.target),
                         "is not task " + std::to_string(entry.taskID) + "'s target; kept as " +
                             std::to_string(target));
            entry.target = target;
        }
    }
    if (dropped) taskStateOnChange.OnNext(false);
}

void TaskServices::LoadTaskConfigs() {
    LoadTable<TaskConfig>(*Game().Env().assets, "Store_TaskConfig", [this](std::vector<TaskConfig> rows) {
        AddTaskConfigs(rows);
        CheckAsyncLoadDone();
    });
}

void TaskServices::AddTaskConfigs(const std::vector<TaskConfig>& rows) {
    for (const TaskConfig& row : rows) {
        if (!taskConfigDIC.try_emplace(row.Id, row).second) continue;  // a repeated ID is skipped whole
        // With tasks 1 and 2 both naming character 5, in that order, 5 maps to 1; task 2 can still
        // be found by its ID.
        acceptTaskInNpcDIC.try_emplace(row.Accept_npc, row.Id);
        commitTaskInNpcDIC.try_emplace(row.Commit_npc, row.Id);
    }
}

// The reference points into the map or at kNoTask, so it holds until Init clears the table.
const TaskConfig& TaskServices::GetTaskConfig(int taskID) const {
    auto it = taskConfigDIC.find(taskID);
    return it == taskConfigDIC.end() ? kNoTask : it->second;
}

bool TaskServices::TaskTarget(int taskID, int& target) const {
    const TaskConfig& row = GetTaskConfig(taskID);
    if (row.Id == -1) return false;
    target = row.C_param1;
    return true;
}

int TaskServices::QueryAcceptTaskInNPC(int npcID) const {
    auto it = acceptTaskInNpcDIC.find(npcID);
    return it == acceptTaskInNpcDIC.end() ? -1 : it->second;
}

int TaskServices::QueryCommitTaskInNPC(int npcID) const {
    auto it = commitTaskInNpcDIC.find(npcID);
    return it == commitTaskInNpcDIC.end() ? -1 : it->second;
}

bool TaskServices::TaskCanBeOffered(int taskID) const {
    // The ID test comes first, so a character without a task never reaches the user data.
    return taskID >= 0 && !userDataServices->TaskIsMax() && !userDataServices->TaskIsHas(taskID);
}

bool TaskServices::TaskCanBeHandedIn(int taskID) const {
    return taskID >= 0 && userDataServices->TaskIsComplete(taskID);
}

void TaskServices::UpdateTaskSchedule() {
    std::vector<TaskData>& held = userDataServices->GetTaskDatas();
    // Nothing is published here when the list has no entries.
    if (held.empty()) return;
    bool anyReached = false;
    for (TaskData& entry : held) {
        const TaskConfig& row = GetTaskConfig(entry.taskID);
        // Progress is the amount held, not a running total, so it falls when the player spends.
        // Holding 60 wood, two tasks asking 50 each both read 60 and both count as reached.
        if (row.Condition == 1)
            entry.value = userDataServices->GetUserResources(UserResourcesType::Wood);
        else if (row.Condition == 2)
            entry.value = userDataServices->GetUserResources(UserResourcesType::Stone);
        if (entry.value >= entry.target) anyReached = true;
    }
    userDataServices->SetTaskDatas(held);
    taskStateOnChange.OnNext(anyReached);
}

void TaskServices::AcceptTask(int taskID) {
    userDataServices->AddTask(taskID);
    UpdateTaskSchedule();
    taskStateOnChange.OnNext(false);
    Game().Adverts().GAEvent("Npc_Pickup_" + std::to_string(taskID));
}

// The order matters: the reward is checked before anything is taken, payment comes before the
// reward, and the entry is emptied before the publish so that markers no longer see it.
void TaskServices::CommitTask(int taskID) {
    const TaskConfig& row = GetTaskConfig(taskID);
    if (row.Id == -1 || !userDataServices->TaskIsComplete(taskID)) return;
    // A reward the tables cannot give would take the player's wood or stone for nothing (an
    // unknown item even reads as gold): the task is dropped instead, with what it asked kept.
    if (const std::string problem = RewardProblem(row); !problem.empty()) {
        engine::Log::Error("task " + std::to_string(taskID) + ": " + problem + "; the task is dropped");
        userDataServices->RemoveTask(taskID);
        taskStateOnChange.OnNext(false);
        return;
    }
    // Progress is the amount held at the last refresh; the player may have spent some since. The
    // asked amount must really be paid before the reward is given.
    if (row.Condition == 1 || row.Condition == 2) {
        const UserResourcesType type =
            row.Condition == 1 ? UserResourcesType::Wood : UserResourcesType::Stone;
        // If 50 wood was recorded but only 30 is left, the payment fails, and the refresh lowers
        // the progress to 30 so the task stops counting as complete.
        if (!userDataServices->UtilityCurvesResources(-row.C_param1, type)) {
            UpdateTaskSchedule();
            return;
        }
    }
    ThrowReward(row);
    userDataServices->RemoveTask(taskID);
    userDataServices->CountPlayEvent(PlayEvent::TaskHandedIn);
    taskStateOnChange.OnNext(false);
    Game().Adverts().GAEvent("Npc_Finish_" + std::to_string(taskID));
}

// Compares the amount held now, not the saved progress: a task asking 50 stone with 35 held gives
// {2, 15}.
std::pair<int, int> TaskServices::HandInShortfall(int taskID) const {
    const TaskConfig& row = GetTaskConfig(taskID);
    if (row.Id == -1 || (row.Condition != 1 && row.Condition != 2)) return {-1, 0};
    const UserResourcesType type = row.Condition == 1 ? UserResourcesType::Wood : UserResourcesType::Stone;
    const int held = userDataServices->GetUserResources(type);
    if (held >= row.C_param1) return {-1, 0};
    return {static_cast<int>(type), row.C_param1 - held};
}

std::string TaskServices::RewardProblem(const TaskConfig& row) const {
    auto drop = itemServices->dropConfigDIC.find(row.DropID);
    if (drop == itemServices->dropConfigDIC.end())
        return "its reward drop table " + std::to_string(row.DropID) + " is not in Store_DropConfig";
    // Every item is checked, not just one, because the roll happens later in ThrowReward.
    for (int item : drop->second.DropItem)
        if (!itemServices->itemConfigDIC.count(item))
            return "its reward drop table " + std::to_string(row.DropID) + " names item " +
                   std::to_string(item) + ", which is not in Store_ItemConfig";
    return "";
}

void TaskServices::ThrowReward(const TaskConfig& row) {
    int count = 0;
    // The roll returns the item and writes the number of units into count.
    ItemConfig item = itemServices->GetDropItemConfig(row.DropID, count);
    if (count < 1) return;
    const TaskRewardDrop reward{row.Id, count, item};
    // Publishing with no subscriber would lose the reward silently, so it is logged instead.
    if (rewardThrown_.SubscriberCount() == 0) {
        LogNoRewardTarget(reward, "player");
        return;
    }
    rewardThrown_.OnNext(reward);
}

// The word in missing goes straight into the sentence, as in "task 3: no player to throw its
// reward of 5 x item 12 at".
void TaskServices::LogNoRewardTarget(const TaskRewardDrop& reward, const char* missing) {
    engine::Log::Error("task " + std::to_string(reward.taskID) + ": no " + missing +
                       " to throw its reward of " + std::to_string(reward.count) + " x item " +
                       std::to_string(reward.item.ID) + " at");
}
