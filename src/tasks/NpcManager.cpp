/*
 * Starts the NPC components among the direct children, then refreshes those with a task on each
 * value of the task-state stream. Init must run before OnStart, because InitNPC passes on the
 * service pointers it fetches. Both lists hold Refs that are tested at each use.
 */
#include "tasks/NpcManager.h"

#include "engine/core/ChildComponents.h"
#include "engine/core/SceneObject.h"
#include "framework/GameLookup.h"
#include "save/UserDataServices.h"
#include "tasks/NPC.h"
#include "tasks/services/TaskServices.h"
#include "world/services/MapServices.h"

void NpcManager::Init() {
    mapServices = &Game().Service<MapServices>();
    taskServices = &Game().Service<TaskServices>();
    userDataServices = &Game().Service<UserDataServices>();
}

void NpcManager::OnStart() {
    InitNPC();
    UpdateNPCTaskState();
    SubTaskStatChange();
}

void NpcManager::InitNPC() {
    taskNPCList.clear();
    npcList.clear();
    engine::ForEachChildComponent<NPC>(Owner(), [this](NPC& npc) {
        npc.Init(taskServices, userDataServices);
        npcList.emplace_back(&npc);
        // Must follow npc.Init, which fills the two task IDs that IsTaskCharacter tests.
        if (npc.IsTaskCharacter()) taskNPCList.emplace_back(&npc);
    });
}

void NpcManager::UpdateNPCTaskState() {
    for (const engine::Ref<NPC>& ref : taskNPCList)
        if (NPC* npc = ref.Get()) npc->UpdateTaskState();
}

void NpcManager::SubTaskStatChange() {
    // Ends an earlier subscription, so a repeated call does not refresh the markers twice per
    // value.
    taskStateDB.Dispose();
    engine::Ref<NpcManager> self(this);
    taskStateDB = taskServices->SubTaskOnCompleteState().Subscribe([self](const bool&) {
        if (NpcManager* m = self.Get()) m->UpdateNPCTaskState();
    });
}

NPC* NpcManager::GetNPC(int id) const {
    // If two characters share an ID, the first in child order is returned.
    for (const engine::Ref<NPC>& ref : npcList)
        if (NPC* npc = ref.Get(); npc && npc->ID == id) return npc;
    return nullptr;
}
