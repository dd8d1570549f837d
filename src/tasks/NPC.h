#pragma once
// A task character in the world (its object carries the tag "NPC", which the player's trigger
// recognises). It walks its path, stops and turns idle with its speech bubble while the player is
// near, and shows the offer marker ("!") while it has a task to offer and the hand-in marker ("?")
// while a task it takes back is complete. NpcManager starts it and refreshes its markers whenever
// the task states change; the dialogue itself is UI_NpcTalk's.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/Subscription.h"
#include "player/NpcContact.h"

namespace engine {
class AnimStateMachine;
class PathFollower;
class SceneObject;
}  // namespace engine

class TaskServices;
class UserDataServices;

class NPC : public engine::Component, public NpcContact {
  public:
    /// Keeps the services, hides the bubble, starts walking (when there is a path), looks up the
    /// task it offers and the one it takes back, and shows its markers.
    void Init(TaskServices* taskServices, UserDataServices* userDataServices);

    /// Path reports: walking plays "move" ("State" 1), stopping plays "idle" ("State" 0), a new
    /// target turns the character toward it (pictures face left: x scale 1 walks left).
    void OnMoveStart();
    void OnMoveEnd();
    void OnMoveChange(int point);

    /// The player came near: bubble on, path paused, idle.
    void OnTriggerEnter() override;
    /// The player left: bubble off, path resumed, walking again unless it waits at a waypoint.
    void OnTriggerExit() override;
    int NpcContactID() const override { return ID; }

    /// A marker is shown: a task to offer or a complete task to take back.
    bool HasTask() const { return isAcceptTask || isCommitTask; }
    /// Offers or takes back any task at all (its markers can change as tasks are held and done).
    bool IsTaskCharacter() const { return acceptTaskID >= 0 || commitTaskID >= 0; }
    /// Recomputes both flags from the held tasks and shows the markers to match.
    void UpdateTaskState();

    // Editor values.
    int ID = 0;
    engine::Ref<engine::SceneObject> root;  ///< the picture's root, mirrored to face the way it walks
    engine::Ref<engine::AnimStateMachine> anim;
    engine::Ref<engine::PathFollower> path;  ///< optional; none: the one on this object, if any
    engine::Ref<engine::SceneObject> talkFrame;
    engine::Ref<engine::SceneObject> acceptTaskObject;
    engine::Ref<engine::SceneObject> commitTaskObject;

    int acceptTaskID = -1;
    int commitTaskID = -1;
    bool isAcceptTask = false;
    bool isCommitTask = false;
    TaskServices* taskServices = nullptr;
    UserDataServices* userDataServices = nullptr;

  protected:
    void Destroyed() override { pathDB.Dispose(); }

  private:
    void PlayState(const char* state, int value);
    engine::rx::SubscriptionGroup pathDB;
};
