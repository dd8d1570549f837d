// A handed-in task in a game with a player and a drop pool: the reward's drops fly to the player
// and are collected; a reward the tables cannot give and a held task the table lost are dropped
// with an error naming them.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "player/PlayerTestKit.h"
#include "save/UserDataServices.h"
#include "support/UserRecordAccess.h"
#include "tables/ItemServices.h"
#include "tables/LanguageServices.h"
#include "tasks/services/TaskServices.h"
#include "world/DropItem.h"
#include "world/PoolManager.h"
#include "world/SinglePool.h"
#include "world/WorldComponents.h"

using namespace player_test;

namespace {

// Each task is offered and taken back by the same character. Task 1 asks for 20 wood and pays out
// drop 151; task 2 asks for 5 stone and pays out drop 152, so one task can be rewarded and the
// other cannot.
constexpr const char* kRewardTasks = R"([
    {"Id": 1, "Accept_npc": 1, "Commit_npc": 1, "Condition": 1, "C_param1": 20, "DropID": 151},
    {"Id": 2, "Accept_npc": 2, "Commit_npc": 2, "Condition": 2, "C_param1": 5, "DropID": 152}
])";
// 151 always gives 45 gold; 152 names an item the item table lacks.
constexpr const char* kDrops = R"([
    {"ID": 151, "DropItem": [0], "DropWeight": [100], "DropCount": [45]},
    {"ID": 152, "DropItem": [9999], "DropWeight": [100], "DropCount": [3]}
])";

// Each test calls Start itself instead of relying on SetUp, so it can pick its own save text and,
// where start-up errors matter, open a LogCapture first.
class TaskReward : public ::testing::Test {
  protected:
    // The shipped tables are copied first and the two test tables written over them, so items and
    // languages are the real ones while tasks and drops are fixed. ASSERT_TRUE needs a function
    // returning void, and on failure it leaves before the service pointers are set.
    void Start(const std::string& save = R"({"guideComplete":true})") {
        content.CopyShippedContent();
        content.Write("tables/Store_TaskConfig.json", kRewardTasks);
        content.Write("tables/Store_DropConfig.json", kDrops);
        g = std::make_unique<PlayerGame>(content.Path());
        RegisterWorldComponents(g->registry);
        g->game->env.templates = &g->loader;
        // The record has to be in the store before g->Start, because the services read it while
        // they start; the held-task tests depend on this.
        g->game->store.Set(UserDataServices::kSaveKey, save);
        g->Start(
            {Make<UserDataServices>(), Make<ItemServices>(), Make<LanguageServices>(), Make<TaskServices>()},
            {3, 3}, [this](engine::Scene& scene) {
                auto& po = scene.CreateObject("PoolManager");
                pools = &po.AddComponent<PoolManager>();
                scene.CreateObject("Pool_DropItem", &po).AddComponent<SinglePool>().templateKey = "DropItem";
            });
        ASSERT_TRUE(g->loaded);
        user = g->game->launcher->GetService<UserDataServices>();
        tasks = g->game->launcher->GetService<TaskServices>();
    }
    // Writes the record directly, in the order gold, wood, stone. No service method runs, so call
    // it before AcceptTask, which takes the task's progress from these amounts.
    void Hold(int gold, int wood, int stone) { UserRecord(*user).resources = {gold, wood, stone}; }
    std::vector<int> Held() const { return UserRecord(*user).resources; }
    // A drop counts as flying while its object is active in the scene and its own flag is set,
    // which leaves out objects resting in the pool.
    std::vector<DropItem*> Flying() const {
        std::vector<DropItem*> out;
        for (DropItem* d : g->game->scene.FindComponents<DropItem>())
            if (d->Owner().ActiveInHierarchy() && d->active) out.push_back(d);
        return out;
    }
    // Converts to frames at 60 per second; adding 0.5 rounds to the nearest frame, so 0.33 s
    // (19.8) gives 20 frames and not 19.
    void Seconds(float s) { g->Frames(static_cast<int>(s * 60.f + 0.5f)); }

    TempDir content;
    std::unique_ptr<PlayerGame> g;
    PoolManager* pools = nullptr;
    UserDataServices* user = nullptr;
    TaskServices* tasks = nullptr;
};

}  // namespace

TEST_F(TaskReward, TheRewardFliesToThePlayerAndIsCollected) {
    Start();
    Hold(10, 50, 0);
    tasks->AcceptTask(1);
    ASSERT_TRUE(user->TaskIsComplete(1));

    tasks->CommitTask(1);
    // 50 wood less the 20 asked for leaves 30. No frame has run since the hand-in, so gold still
    // reads 10.
    EXPECT_EQ(Held(), (std::vector<int>{10, 30, 0})) << "the wood is paid; the gold is still on its way";
    const std::vector<DropItem*> flying = Flying();
    ASSERT_FALSE(flying.empty()) << "the reward is thrown from the drop pool";
    EXPECT_LE(flying.size(), static_cast<size_t>(TaskServices::kRewardDropLimit));
    for (DropItem* d : flying) {
        EXPECT_EQ(d->pickUpTarget.Get(), &g->player->Owner());
        EXPECT_TRUE(d->fixedTarget) << "no other picker can take the reward over";
    }

    // 240 frames, enough for every drop to arrive and be collected.
    Seconds(4);
    EXPECT_TRUE(Flying().empty());
    // The 10 gold held at the start plus the 45 of drop 151.
    EXPECT_EQ(Held(), (std::vector<int>{55, 30, 0})) << "45 gold collected";
    EXPECT_FALSE(user->TaskIsHas(1));
}

TEST_F(TaskReward, ARewardTheTablesCannotGiveDropsTheTaskAndTakesNothing) {
    Start();
    Hold(0, 0, 9);
    tasks->AcceptTask(2);
    ASSERT_TRUE(user->TaskIsComplete(2));
    // Opened after start-up and accepting, so the count below covers the hand-in alone.
    engine::LogCapture log;

    tasks->CommitTask(2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "task 2"), 1) << "one error naming the task";
    EXPECT_TRUE(log.Contains("9999")) << "and the item";
    // 9 stone covers the 5 asked for, so a payment would have left 4. The reward has to be checked
    // before anything is taken.
    EXPECT_EQ(Held(), (std::vector<int>{0, 0, 9})) << "the stone is kept";
    EXPECT_FALSE(user->TaskIsHas(2)) << "the task is dropped";
    EXPECT_TRUE(Flying().empty());
}

TEST_F(TaskReward, AHeldTaskTheTableNoLongerHasIsDroppedAtStart) {
    // Must exist before Start, since the error about task 42 is logged while the services start.
    engine::LogCapture log;
    Start(R"({"guideComplete":true,"taksDatas":[{"taskID":1,"value":3,"target":20},)"
          R"({"taskID":42,"value":5,"target":9},{"taskID":-1,"value":0,"target":0}]})");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "held task 42"), 1);
    // The unknown task's entry is emptied in place and the list keeps its length, so the positions
    // of the other tasks do not shift.
    ASSERT_EQ(user->GetTaskDatas().size(), 3u);
    EXPECT_EQ(user->GetTaskDatas()[0].taskID, 1) << "known tasks stay";
    EXPECT_FALSE(user->GetTaskDatas()[1].HasTask());
    EXPECT_FALSE(user->TaskIsMax()) << "its entry is free for the next task";

    // Quitting writes the record to the store, which lets the test read back what the next run
    // would load.
    g->game->SendAppEvent({engine::AppEventKind::Quit});
    // With no saved text the fallback parses to a JSON null, so the is_object check fails cleanly
    // instead of the parser throwing.
    const auto saved = engine::Json::parse(g->game->store.Get(UserDataServices::kSaveKey).value_or("null"));
    ASSERT_TRUE(saved.is_object()) << "the record stays readable";
    EXPECT_EQ(saved["taksDatas"][1]["taskID"], -1);
}

// The table decides the target and the saved number is replaced. One entry has a target that is
// too low and the other the largest 32-bit int, which could hardly be reached.
TEST_F(TaskReward, AHeldTaskWhoseSavedTargetIsNotTheTablesTakesTheTablesTarget) {
    engine::LogCapture log;
    // Task 1 asks for 20 wood and task 2 for 5 stone; 0 would count as done at once.
    Start(R"({"guideComplete":true,"resources":[0,3,0],"taksDatas":[{"taskID":1,"value":3,"target":0},)"
          R"({"taskID":2,"value":0,"target":2147483647}]})");
    ASSERT_EQ(user->GetTaskDatas().size(), 2u);
    EXPECT_EQ(user->GetTaskDatas()[0].target, 20);
    EXPECT_EQ(user->GetTaskDatas()[1].target, 5);
    EXPECT_FALSE(user->TaskIsComplete(1)) << "3 of 20 wood is not done";
    // The space after the number makes the match end at the whole value, so a longer number
    // starting with 0 would not count.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "taksDatas[0].target = 0 "), 1) << log.Lines().size();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "taksDatas[1].target = 2147483647 "), 1);
    EXPECT_TRUE(log.Contains(std::string("\"") + UserDataServices::kSaveKey + "\"")) << "the record is named";

    g->game->SendAppEvent({engine::AppEventKind::Quit});
    const auto saved = engine::Json::parse(g->game->store.Get(UserDataServices::kSaveKey).value_or("null"));
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved["taksDatas"][0]["target"], 20) << "the table's target is written back";
}
