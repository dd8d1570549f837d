// The task characters: their markers follow the held tasks for every task character (also one
// whose hand-in becomes possible only later), their walk with its animations and facing, and the
// stop while the player is near.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/TemplateLoader.h"
#include "engine/motion/PathFollower.h"
#include "engine/platform/EngineComponents.h"
#include "engine/render/AnimStateMachine.h"
#include "save/UserDataServices.h"
#include "support/GameFixture.h"
#include "support/UserRecordAccess.h"
#include "tables/ItemServices.h"
#include "tasks/NPC.h"
#include "tasks/NpcManager.h"
#include "tasks/TaskComponents.h"
#include "tasks/services/TaskServices.h"

namespace {

// Character 1 offers task 1, which character 2 takes back; character 3 offers and takes back
// task 2; character 4 has no task business.
constexpr const char* kNpcTasks = R"([
    {"Id": 1, "Accept_npc": 1, "Commit_npc": 2, "Condition": 1, "C_param1": 10, "DropID": 150},
    {"Id": 2, "Accept_npc": 3, "Commit_npc": 3, "Condition": 2, "C_param1": 5, "DropID": 150},
    {"Id": 3, "Accept_npc": 9, "Commit_npc": 9, "Condition": 0, "C_param1": 0, "DropID": 150},
    {"Id": 4, "Accept_npc": 8, "Commit_npc": 8, "Condition": 0, "C_param1": 0, "DropID": 150}
])";

/// One character as the level places it: the picture root with its two states, the three hidden
/// markers, and a walk between `from` and `to` (no path when they are equal).
std::string Character(int id, engine::Vec2 from, engine::Vec2 to, float wait = 0) {
    const std::string n = "NPC_" + std::to_string(id);
    const bool walks = !(from == to);
    auto pt = [](engine::Vec2 p) { return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + "]"; };
    std::string path = walks ? R"({"type": "PathFollower", "points": [)" + pt(from) + ", " + pt(to) +
                                   R"(], "speed": 1, "waitTime": )" + std::to_string(wait) + "},"
                             : "";
    return R"({"name": ")" + n + R"(", "tag": "NPC", "position": )" + pt(from) + R"(, "components": [)" +
           path + R"({"type": "NPC", "ID": )" + std::to_string(id) + R"(, "root": {"ref": ")" + n +
           R"(/Root"}, "anim": {"ref": ")" + n + R"(/Root"}, "talkFrame": {"ref": ")" + n +
           R"(/TalkFrame"}, "acceptTaskObject": {"ref": ")" + n +
           R"(/AcceptTask"}, "commitTaskObject": {"ref": ")" + n + R"(/CommitTask"}}], "children": [
        {"name": "Root", "components": [{"type": "AnimStateMachine", "defaultState": "idle", "states": [
            {"name": "idle", "frames": ["a"], "fps": 2, "loop": true},
            {"name": "move", "frames": ["b"], "fps": 8, "loop": true}]}]},
        {"name": "AcceptTask", "active": false}, {"name": "CommitTask", "active": false},
        {"name": "TalkFrame", "active": false}]})";
}

class NpcGame {
  public:
    NpcGame() : game(content.Path()) {
        content.Write("tables/Store_TaskConfig.json", kNpcTasks);
        content.Write("tables/Store_ItemConfig.json",
                      R"([{"ID": 0, "ItemType": 1}, {"ID": 1, "ItemType": 1}])");
        // Rewards of nothing: the markers are what these tests look at.
        content.Write("tables/Store_DropConfig.json",
                      R"([{"ID": 150, "DropItem": [0], "DropWeight": [100], "DropCount": [0]}])");
        content.Write("tables/Store_ResourceConfig.json", "[]");
        engine::RegisterEngineComponents(registry);
        RegisterTaskComponents(registry);
    }

    /// The manager with characters 1 to 4 under it (2 walks from x 0 to 4), then the start.
    void Start(const std::string& save = "") {
        if (!save.empty()) game.store.Set(UserDataServices::kSaveKey, save);
        game.Launch({Make<ItemServices>(), Make<TaskServices>(), Make<UserDataServices>()},
                    [this](engine::Scene& scene) {
                        engine::TemplateLoader loader(
                            {&registry, [](const std::string&) -> const engine::Json* { return nullptr; }});
                        engine::BuildReport report;
                        const std::string tree =
                            R"({"name": "NPCs", "components": [{"type": "NpcManager"}], "children": [)" +
                            Character(1, {10, 0}, {10, 0}) + "," + Character(2, {0, 0}, {4, 0}, 1) + "," +
                            Character(3, {20, 0}, {20, 3}) + "," + Character(4, {30, 0}, {30, 0}) +
                            R"(, {"name": "NPC_2_Path"}]})";
                        root = loader.Build(scene, engine::Json::parse(tree), nullptr, "test", &report);
                        ASSERT_TRUE(report.Ok()) << report.errors.front();
                    });
        ASSERT_TRUE(game.RunUntilLoaded());
        manager = root->GetComponent<NpcManager>();
        tasks = game.launcher->GetService<TaskServices>();
        user = game.launcher->GetService<UserDataServices>();
    }
    NPC& Npc(int id) const { return *manager->GetNPC(id); }
    /// "offer", "hand-in", "both" or "none".
    std::string Marks(int id) const {
        const NPC& n = Npc(id);
        const bool offer = n.acceptTaskObject->ActiveSelf(), handIn = n.commitTaskObject->ActiveSelf();
        EXPECT_EQ(offer, n.isAcceptTask) << id;
        EXPECT_EQ(handIn, n.isCommitTask) << id;
        return offer && handIn ? "both" : offer ? "offer" : handIn ? "hand-in" : "none";
    }
    void Hold(int wood, int stone) { UserRecord(*user).resources = {0, wood, stone}; }
    void Seconds(float s) { game.RunFrames(static_cast<int>(s * 60 + 0.5f)); }
    engine::AnimStateMachine& Anim(int id) const { return *Npc(id).anim.Get(); }
    float Facing(int id) const { return Npc(id).root->transform().LocalScale().x; }

    TempDir content;
    GameFixture game;
    engine::ComponentRegistry registry;
    engine::SceneObject* root = nullptr;
    NpcManager* manager = nullptr;
    TaskServices* tasks = nullptr;
    UserDataServices* user = nullptr;
};

}  // namespace

TEST(NpcMarkers, EveryTaskCharacterFollowsTheTaskStates) {
    NpcGame g;
    g.Start();
    ASSERT_NE(g.manager, nullptr);
    EXPECT_EQ(g.manager->npcList.size(), 4u) << "the path object is no character";
    EXPECT_EQ(g.manager->taskNPCList.size(), 3u) << "every task character, marker or not";
    EXPECT_EQ(g.Marks(1), "offer");
    EXPECT_EQ(g.Marks(2), "none") << "nothing to take back yet";
    EXPECT_EQ(g.Marks(3), "offer");
    EXPECT_EQ(g.Marks(4), "none");

    // Task 1 taken at character 1 while holding too little: character 2 waits for it.
    g.Hold(4, 0);
    g.tasks->AcceptTask(1);
    EXPECT_EQ(g.Marks(1), "none") << "held tasks are not offered";
    EXPECT_EQ(g.Marks(2), "none");
    // Enough wood gathered: the hand-in character, which showed nothing at start, shows its marker.
    g.Hold(12, 0);
    g.tasks->UpdateTaskSchedule();
    EXPECT_EQ(g.Marks(2), "hand-in");

    g.tasks->CommitTask(1);
    EXPECT_EQ(g.Marks(2), "none");
    EXPECT_EQ(g.Marks(1), "offer") << "the same task is offered again";
}

TEST(NpcMarkers, AFullListHidesEveryOfferMarker) {
    NpcGame g;
    g.Start();
    g.Hold(0, 9);
    g.tasks->AcceptTask(2);  // complete at once: 9 of 5 stone
    g.tasks->AcceptTask(3);
    g.tasks->AcceptTask(4);
    ASSERT_TRUE(g.user->TaskIsMax());
    EXPECT_EQ(g.Marks(1), "none") << "no room for task 1";
    EXPECT_EQ(g.Marks(3), "hand-in") << "a complete task can still be handed in";

    g.tasks->CommitTask(2);
    EXPECT_EQ(g.Marks(1), "offer") << "room again";
    EXPECT_EQ(g.Marks(3), "offer");
}

TEST(NpcMarkers, AHeldTaskFromTheSaveShowsItsHandInAtStart) {
    NpcGame g;
    g.Start(R"({"resources": [0, 30, 0], "taksDatas": [{"taskID": 1, "value": 30, "target": 10}]})");
    EXPECT_EQ(g.Marks(1), "none");
    EXPECT_EQ(g.Marks(2), "hand-in");
}

TEST(NpcWalk, WalksWithTheMoveStateAndFacesItsWay) {
    NpcGame g;
    g.Start();
    // Character 2 walks from x 0 to 4 (to the right: the picture, drawn facing left, is mirrored).
    EXPECT_EQ(g.Anim(2).CurrentState(), "move");
    EXPECT_EQ(g.Anim(2).GetInteger("State"), 1);
    EXPECT_FLOAT_EQ(g.Facing(2), -1.f);
    g.Seconds(4.1f);
    EXPECT_EQ(g.Anim(2).CurrentState(), "idle") << "waiting at the end of its walk";
    EXPECT_EQ(g.Anim(2).GetInteger("State"), 0);
    g.Seconds(1.f);
    EXPECT_EQ(g.Anim(2).CurrentState(), "move");
    EXPECT_FLOAT_EQ(g.Facing(2), 1.f) << "walking back to the left";
    // Character 3 walks straight up: a waypoint at the same x counts as "not to the left".
    EXPECT_FLOAT_EQ(g.Facing(3), -1.f);
    // Character 1 has no path: it stands idle.
    EXPECT_EQ(g.Anim(1).CurrentState(), "idle");
}

TEST(NpcWalk, StopsWhileThePlayerIsNearAndGoesOnAfter) {
    NpcGame g;
    g.Start();
    NPC& walker = g.Npc(2);
    g.Seconds(1.f);
    walker.OnTriggerEnter();
    const engine::Vec2 at = walker.transform().Position2D();
    EXPECT_TRUE(walker.talkFrame->ActiveSelf());
    EXPECT_EQ(g.Anim(2).CurrentState(), "idle");
    g.Seconds(2.f);
    EXPECT_EQ(walker.transform().Position2D(), at) << "it waits for the player";

    walker.OnTriggerExit();
    EXPECT_FALSE(walker.talkFrame->ActiveSelf());
    EXPECT_EQ(g.Anim(2).CurrentState(), "move");
    g.Seconds(0.5f);
    EXPECT_GT(walker.transform().Position2D().x, at.x);

    // Met while it waits at the end of its walk: it stays idle when the player leaves.
    g.Seconds(2.7f);
    ASSERT_TRUE(walker.path->IsWaiting());
    walker.OnTriggerEnter();
    walker.OnTriggerExit();
    EXPECT_EQ(g.Anim(2).CurrentState(), "idle");

    // A character without a path shows its bubble and stays idle.
    g.Npc(1).OnTriggerEnter();
    g.Npc(1).OnTriggerExit();
    EXPECT_EQ(g.Anim(1).CurrentState(), "idle");
}
