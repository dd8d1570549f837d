#pragma once
// Starts the task characters (the direct children of its object that carry an NPC) once every
// service has started, and keeps their markers in step with the held tasks: every task character
// is refreshed whenever the task-state stream publishes (accepting, handing in, progress).
#include <vector>

#include "engine/core/Ref.h"
#include "engine/rx/Subscription.h"
#include "framework/ManagerBase.h"

class MapServices;
class NPC;
class TaskServices;
class UserDataServices;

class NpcManager : public ManagerBase {
  public:
    TW_CLASS_NAME(NpcManager)

    /// Looks up the map, task and user data services.
    void Init() override;
    void OnAwake() override {}
    /// InitNPC, UpdateNPCTaskState, SubTaskStatChange.
    void OnStart() override;

    /// Starts each direct child's NPC in order and lists every one that offers or takes back a
    /// task, whether or not it shows a marker right now (a hand-in character whose task is
    /// accepted elsewhere must show its marker once the task is done).
    void InitNPC();
    /// Refreshes the markers of every listed character.
    void UpdateNPCTaskState();
    /// Refreshes the markers on every value of the task-state stream.
    void SubTaskStatChange();
    /// The started character with that ID, or nullptr.
    NPC* GetNPC(int id) const;

    MapServices* mapServices = nullptr;
    TaskServices* taskServices = nullptr;
    UserDataServices* userDataServices = nullptr;
    std::vector<engine::Ref<NPC>> taskNPCList;
    std::vector<engine::Ref<NPC>> npcList;  ///< every started character

  protected:
    void Destroyed() override { taskStateDB.Dispose(); }

  private:
    engine::rx::Subscription taskStateDB;
};
