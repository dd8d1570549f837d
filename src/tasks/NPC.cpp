/*
 * Drives a character that walks a path, stops to talk while its trigger is entered, and shows
 * markers for a task to accept or hand in. Init must run first, as it supplies the services and
 * task IDs. Path events then choose the animation and facing, while the trigger pauses and resumes
 * the walk.
 */
#include "tasks/NPC.h"

#include "engine/core/SceneObject.h"
#include "engine/motion/PathFollower.h"
#include "engine/render/AnimStateMachine.h"
#include "tasks/services/TaskServices.h"

namespace {
void Show(const engine::Ref<engine::SceneObject>& o, bool on) {
    if (engine::SceneObject* object = o.Get()) object->SetActive(on);
}
}  // namespace

void NPC::Init(TaskServices* tasks, UserDataServices* user) {
    taskServices = tasks;
    userDataServices = user;
    Show(talkFrame, false);

    if (!path) path.Reset(Owner().GetComponent<engine::PathFollower>());
    // Drops the subscriptions of an earlier Init, so path events are not handled twice.
    pathDB.Dispose();
    if (engine::PathFollower* p = path.Get()) {
        // The handlers hold a Ref and check it, so an event arriving after the character is gone
        // does nothing.
        engine::Ref<NPC> self(this);
        pathDB += p->OnMoveStart().Subscribe([self](const int&) {
            if (NPC* n = self.Get()) n->OnMoveStart();
        });
        pathDB += p->OnMoveEnd().Subscribe([self](const int&) {
            if (NPC* n = self.Get()) n->OnMoveEnd();
        });
        pathDB += p->OnWaypointChange().Subscribe([self](const int& point) {
            if (NPC* n = self.Get()) n->OnMoveChange(point);
        });
        // Comes after the subscriptions so that events raised by starting are not missed.
        p->Play();
    }

    acceptTaskID = taskServices->QueryAcceptTaskInNPC(ID);
    commitTaskID = taskServices->QueryCommitTaskInNPC(ID);
    UpdateTaskState();
}

void NPC::PlayState(const char* state, int value) {
    if (engine::AnimStateMachine* a = anim.Get()) {
        a->SetInteger("State", value);
        a->Play(state);
    }
}

void NPC::OnMoveStart() {
    PlayState("move", 1);
}

void NPC::OnMoveEnd() {
    PlayState("idle", 0);
}

void NPC::OnMoveChange(int point) {
    engine::SceneObject* r = root.Get();
    engine::PathFollower* p = path.Get();
    if (!r || !p || point < 0 || static_cast<size_t>(point) >= p->Path().size()) return;
    const float x = p->Path()[static_cast<size_t>(point)].x;
    engine::Vec3 scale = r->transform().LocalScale();
    // Standing at x 5, a waypoint at 3 gives scale 1, one at 8 gives -1.
    scale.x = x < transform().Position().x ? 1.f : -1.f;
    r->transform().SetLocalScale(scale);
}

void NPC::OnTriggerEnter() {
    Show(talkFrame, true);
    if (engine::PathFollower* p = path.Get()) p->Pause();
    PlayState("idle", 0);
}

void NPC::OnTriggerExit() {
    Show(talkFrame, false);
    engine::PathFollower* p = path.Get();
    if (!p) return;  // a character without a path just stands
    p->Resume();
    // A character still waiting at a waypoint stays idle; OnMoveStart switches the animation
    // later.
    if (!p->IsWaiting()) PlayState("move", 1);
}

void NPC::UpdateTaskState() {
    isAcceptTask = taskServices->TaskCanBeOffered(acceptTaskID);
    isCommitTask = taskServices->TaskCanBeHandedIn(commitTaskID);
    Show(acceptTaskObject, isAcceptTask);
    Show(commitTaskObject, isCommitTask);
}
