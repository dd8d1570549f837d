#pragma once
// One held task in the player's save record ("taskDatas" of UserDatas): the task, its progress and
// the amount it asks for. An entry is never removed; a handed-in task empties it for reuse.
#include "engine/core/Json.h"

struct TaskData {
    int taskID = -1;  ///< the held task; -1 for an empty entry
    int value = 0;    ///< progress
    int target = 0;   ///< the task's C_param1 when it was accepted

    bool HasTask() const { return taskID >= 0; }
    bool IsComplete() const { return HasTask() && value >= target; }
    void SetEmpty() {
        taskID = -1;
        value = 0;
        target = 0;
    }
};
TW_JSON_FIELDS(TaskData, taskID, value, target)
