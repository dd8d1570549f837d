/*
 * Keeps the task table with its lookups by character and runs the task flow: progress, accepting,
 * handing in and the reward. Init starts the table load and OnStart fetches the services and
 * managers; the flow methods test those pointers before use. Accepting and handing in change the
 * held tasks first and publish on taskStateOnChange afterwards, so a subscriber that recomputes
 * from the user data sees the new state.
 */
#include "tasks/TaskServices.h"

#include "ads/SDKManager.h"
#include "engine/core/Log.h"
#include "framework/GameLanuncher.h"
#include "player/PlayerManager.h"
#include "save/UserDataServices.h"
#include "tables/ItemServices.h"
#include "tables/TableLoading.h"
#include "world/PoolManager.h"

namespace {
// A default row has Id 0, which could pass for a real task, so the missing row is marked with -1.
// Its Condition stays 0, which makes UpdateTaskSchedule leave the progress alone.
TaskConfig MissingTask() {
    TaskConfig row;
    row.Id = -1;
    return row;
}
const TaskConfig kNoTask = MissingTask();

void SendEvent(const std::string& name) {
    if (SDKManager::ins) SDKManager::ins->GAEvent(name);
}

// The reward flies from the pool to the player; both arrive with the scene side of the world.
// Until the pool manager can spread drops and the player manager knows its player, the reward is
// rolled but not thrown.
template <typename Pool, typename Players>
void ThrowAtPlayer(Pool* pool, Players* players, int count, const ItemConfig& item) {
    // Decided at compile time for the given pair of types: if either expression does not compile,
    // the body is empty and the call does nothing. This works only because the function is a
    // template; in an ordinary function the invalid expression would be a compile error.
    if constexpr (requires {
                      players->player->transform().Position2D();
                      pool->DivideCountToDropItems(TaskServices::kRewardDropLimit, count, item,
                                                   engine::Vec2{}, &players->player->Owner(), true);
                  }) {
        if (!pool || !players || !players->player) return;
        auto* player = &*players->player;
        pool->DivideCountToDropItems(TaskServices::kRewardDropLimit, count, item,
                                     player->transform().Position2D(), &player->Owner(), true);
    }
}
}  // namespace

void TaskServices::Init() {
    // Announces one load, matched by the single CheckAsyncLoadDone in LoadTaskConfigs. Another
    // table would need both a higher count and its own done call.
    ExpectAsyncLoads(1);
    taskConfigDIC.clear();
    acceptTaskInNpcDIC.clear();
    commitTaskInNpcDIC.clear();
    taskStateOnChange = engine::rx::Subject<bool>();
    LoadTaskConfigs();
}

void TaskServices::OnStart() {
    GameLanuncher* launcher = GameLanuncher::Ins;
    itemServices = launcher->GetService<ItemServices>();
    userDataServices = launcher->GetService<UserDataServices>();
    poolManager.Reset(launcher->GetManager<PoolManager>());
    playerManager.Reset(launcher->GetManager<PlayerManager>());
}

void TaskServices::LoadTaskConfigs() {
    LoadTable<TaskConfig>(*GameLanuncher::Ins->Env().assets, "Store_TaskConfig",
                          [this](std::vector<TaskConfig> rows) {
                              AddTaskConfigs(rows);
                              CheckAsyncLoadDone();
                          });
}

void TaskServices::AddTaskConfigs(const std::vector<TaskConfig>& rows) {
    for (const TaskConfig& row : rows) {
        if (!taskConfigDIC.try_emplace(row.Id, row).second) continue;  // a repeated ID is skipped whole
        // try_emplace keeps the first entry: if tasks 1 and 2 both name character 5 here, it
        // offers task 1, while task 2 can still be found by its ID.
        acceptTaskInNpcDIC.try_emplace(row.Accept_npc, row.Id);
        commitTaskInNpcDIC.try_emplace(row.Commit_npc, row.Id);
    }
}

// The reference points into the map or at kNoTask, so it stays valid until Init clears the table.
const TaskConfig& TaskServices::GetTaskConfig(int taskID) const {
    auto it = taskConfigDIC.find(taskID);
    return it == taskConfigDIC.end() ? kNoTask : it->second;
}

int TaskServices::QueryAcceptTaskInNPC(int npcID) const {
    auto it = acceptTaskInNpcDIC.find(npcID);
    return it == acceptTaskInNpcDIC.end() ? -1 : it->second;
}

int TaskServices::QueryCommitTaskInNPC(int npcID) const {
    auto it = commitTaskInNpcDIC.find(npcID);
    return it == commitTaskInNpcDIC.end() ? -1 : it->second;
}

void TaskServices::UpdateTaskSchedule() {
    if (!userDataServices) return;
    std::vector<TaskData>& held = userDataServices->GetTaskDatas();
    if (held.empty()) return;
    bool anyReached = false;
    for (TaskData& entry : held) {
        // An empty entry asks for -1 and gets kNoTask, so its value is not touched.
        const TaskConfig& row = GetTaskConfig(entry.taskID);
        if (row.Condition == 1)
            entry.value = userDataServices->GetUserResources(UserResourcesType::Wood);
        else if (row.Condition == 2)
            entry.value = userDataServices->GetUserResources(UserResourcesType::Stone);
        if (entry.value >= entry.target) anyReached = true;
    }
    userDataServices->SetTaskDatas(held);
    taskStateOnChange.OnNext(anyReached);
}

void TaskServices::AccetpTask(int taskID) {
    if (userDataServices) userDataServices->AddTask(taskID);
    // Resources already held count at once: with 30 wood in hand, a task asking for 20 is complete
    // as soon as it is accepted.
    UpdateTaskSchedule();
    // UpdateTaskSchedule returns without publishing when there is no held entry, so the change is
    // published here in any case.
    taskStateOnChange.OnNext(false);
    SendEvent("Npc_Pickup_" + std::to_string(taskID));
}

void TaskServices::CommitTask(int taskID) {
    const TaskConfig& row = GetTaskConfig(taskID);
    if (row.Id == -1 || !userDataServices || !userDataServices->TaskIsComplete(taskID)) return;
    // Progress is the amount held at the last refresh; the player may have spent some since. The
    // asked amount must really be paid before the reward is given.
    if (row.Condition == 1 || row.Condition == 2) {
        const UserResourcesType type =
            row.Condition == 1 ? UserResourcesType::Wood : UserResourcesType::Stone;
        // For a C_param1 of 20 this asks for a change of -20. On refusal the task stays held, and
        // recomputing its progress lets the hand-in marker go out.
        if (!userDataServices->UtilityCurvesResources(-row.C_param1, type)) {
            UpdateTaskSchedule();
            return;
        }
    }
    // The row belongs to the table, not to the held entry, so it outlives the RemoveTask below.
    ThrowReward(row);
    userDataServices->RemoveTask(taskID);
    taskStateOnChange.OnNext(false);
    SendEvent("Npc_Finish_" + std::to_string(taskID));
}

void TaskServices::ThrowReward(const TaskConfig& row) {
    if (!itemServices) return;
    int count = 0;
    ItemConfig item = itemServices->GetDropItemConfig(row.DropID, count);
    // GetDropItemConfig reports the amount through count; below 1 there is nothing to throw.
    if (count < 1) return;
    ThrowAtPlayer(poolManager.Get(), playerManager.Get(), count, item);
}
