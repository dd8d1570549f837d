#pragma once
// One row of "Store_TaskConfig": a task a character offers and takes back.
#include <string>
#include <vector>

#include "engine/core/Json.h"

struct TaskConfig {
    int Id = 0;
    int Next = 0;        ///< not read: each character offers its first-listed task again
    int Accept_npc = 0;  ///< the character that offers the task
    int Commit_npc = 0;  ///< the character that takes it back
    int Condition = 0;   ///< 1: wood held, 2: stone held, any other: no progress (done when C_param1 <= 0)
    int C_param1 = 0;    ///< the amount asked: the task's target
    int DropID = 0;      ///< reward drop table, rolled at hand-in
    std::vector<std::string> AcceptLanguage;  ///< text keys of the offer lines
    std::vector<std::string> CommitLanguage;  ///< text keys of the hand-in lines
    std::string DescribeLanguage;  ///< text key of the HUD description: {0} target, {1} progress, {2} target
};
TW_JSON_FIELDS(TaskConfig, Id, Next, Accept_npc, Commit_npc, Condition, C_param1, DropID, AcceptLanguage,
               CommitLanguage, DescribeLanguage)
