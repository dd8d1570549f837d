#pragma once
// What the save record needs of the task table: a held task's target. TaskServices implements it
// and hands itself to UserDataServices, which sits below the tasks.
class TaskTargets {
  public:
    virtual ~TaskTargets() = default;
    /// Sets `target` to the amount task `taskID` asks for; false when the table has no such task.
    virtual bool TaskTarget(int taskID, int& target) const = 0;
};
