// The task flow: which task each character offers and takes back, accepting, progress, handing in
// with the Condition rules, the three-task list and the task-state stream.
#include <gtest/gtest.h>

#include "ads/AnalyticsSink.h"
#include "ads/SDKManager.h"
#include "save/UserDataServices.h"
#include "support/GameFixture.h"
#include "support/UserRecordAccess.h"
#include "tables/ItemServices.h"
#include "tasks/services/TaskServices.h"
#include "world/PoolManager.h"

namespace {

// Keeps event names in the order they were sent, so a test can compare the whole sequence and also
// notice an event that should not be there.
class RecordingTaskAnalytics : public AnalyticsSink {
  public:
    void Initialize() override {}
    void DesignEvent(const std::string& eventName) override { events.push_back(eventName); }
    std::vector<std::string> events;
};

// Uses one character for both offering and taking back, and by default the drop that gives 40
// gold, so a test names just the values it is about.
TaskConfig Row(int id, int npc, int condition, int target, int dropID = 151) {
    TaskConfig row;
    row.Id = id;
    row.Accept_npc = npc;
    row.Commit_npc = npc;
    row.Condition = condition;
    row.C_param1 = target;
    row.DropID = dropID;
    return row;
}

/// Tasks, the user record, and the item tables for the reward roll (drop 151 gives 40 gold).
class TaskGame {
  public:
    // The tables are written before Launch because the services read them while loading. With the
    // default empty task table, a test adds its rows afterwards through AddTaskConfigs.
    explicit TaskGame(const std::string& taskTable = "[]") : game(content.Path()) {
        content.Write("tables/Store_TaskConfig.json", taskTable);
        content.Write("tables/Store_ItemConfig.json",
                      R"([{"ID": 0, "ItemType": 1}, {"ID": 1, "ItemType": 1}, {"ID": 2, "ItemType": 1}])");
        content.Write("tables/Store_DropConfig.json",
                      R"([{"ID": 151, "DropItem": [0], "DropWeight": [100], "DropCount": [40]},)"
                      R"( {"ID": 150, "DropItem": [0], "DropWeight": [100], "DropCount": [0]}])");
        content.Write("tables/Store_ResourceConfig.json", "[]");
        game.env.analytics = &analytics;
        // The scene callback fills this local by reference, so it has to run before Launch
        // returns; the launcher is given the component right after that, ahead of loading.
        SDKManager* sdk = nullptr;
        game.Launch({Make<ItemServices>(), Make<TaskServices>(), Make<UserDataServices>()},
                    [&sdk](engine::Scene& scene) {
                        sdk = &scene.CreateObject("SDKManager").AddComponent<SDKManager>();
                        scene.CreateObject("PoolManager").AddComponent<PoolManager>();
                    });
        game.launcher->sdkManager = engine::Ref<SDKManager>(sdk);
        loaded = game.RunUntilLoaded();
        tasks = game.launcher->GetService<TaskServices>();
        user = game.launcher->GetService<UserDataServices>();
        // Subscribed after loading, so published and completeSignals start with the test's own
        // actions. The event list is cleared below for the same reason.
        stateDB = tasks->SubTaskStateOnChange().Subscribe([this](const bool& v) { published.push_back(v); });
        completeDB = tasks->SubTaskOnCompleteState().Subscribe([this](const bool&) { ++completeSignals; });
        analytics.events.clear();
    }
    // Both callbacks write into members of this object. Members are destroyed in reverse order, so
    // published goes before game; disposing first keeps a late signal from reaching a dead vector.
    ~TaskGame() {
        stateDB.Dispose();
        completeDB.Dispose();
    }
    // Changes the record without any service call, so a held task keeps its old progress until
    // something refreshes it, such as UpdateTaskSchedule.
    void Hold(int gold, int wood, int stone) { UserRecord(*user).resources = {gold, wood, stone}; }
    std::vector<int> Held() const { return UserRecord(*user).resources; }
    // Returns the live list by reference, so each call sees entries as they are now, emptied ones
    // included.
    const std::vector<TaskData>& List() const { return UserRecord(*user).taskDatas; }

    // Declared ahead of game, which is constructed from its path; members are built in declaration
    // order, not in the order of the initialiser list.
    TempDir content;
    RecordingTaskAnalytics analytics;
    GameFixture game;
    bool loaded = false;
    TaskServices* tasks = nullptr;
    UserDataServices* user = nullptr;
    std::vector<bool> published;
    int completeSignals = 0;
    engine::rx::Subscription stateDB, completeDB;
};

}  // namespace

TEST(TaskServicesTable, FirstRowWinsPerIdAndPerCharacter) {
    TaskGame g(R"([
        {"Id": 1, "Accept_npc": 1, "Commit_npc": 2, "Condition": 1, "C_param1": 20,
         "AcceptLanguage": ["60001", "60002"], "CommitLanguage": ["60003"], "DescribeLanguage": "60051"},
        {"Id": 2, "Accept_npc": 1, "Commit_npc": 1, "Condition": 2, "C_param1": 5},
        {"Id": 1, "Accept_npc": 3, "Commit_npc": 3, "Condition": 2, "C_param1": 99},
        {"Id": 3, "Accept_npc": 2, "Commit_npc": 2, "Condition": 0}
    ])");
    ASSERT_TRUE(g.loaded);
    EXPECT_EQ(g.tasks->GetTaskConfig(1).C_param1, 20);
    EXPECT_EQ(g.tasks->GetTaskConfig(1).AcceptLanguage, (std::vector<std::string>{"60001", "60002"}));
    EXPECT_EQ(g.tasks->GetTaskConfig(1).DescribeLanguage, "60051");

    EXPECT_EQ(g.tasks->QueryAcceptTaskInNPC(1), 1)
        << "two rows offered by character 1: the first is its task";
    // Row 1 is offered by character 1 but taken back by character 2, so row 2 is the first that
    // character 1 takes back. Offering and taking back are looked up separately.
    EXPECT_EQ(g.tasks->QueryCommitTaskInNPC(1), 2);
    EXPECT_EQ(g.tasks->QueryAcceptTaskInNPC(2), 3);
    EXPECT_EQ(g.tasks->QueryCommitTaskInNPC(2), 1) << "the first row taken back by character 2";
    EXPECT_EQ(g.tasks->QueryAcceptTaskInNPC(3), -1) << "a repeated Id is skipped whole, characters included";
    EXPECT_EQ(g.tasks->QueryCommitTaskInNPC(3), -1);
    EXPECT_EQ(g.tasks->QueryAcceptTaskInNPC(9), -1);

    // An unknown Id yields a default row marked by Id -1, so callers can read its fields without a
    // null check.
    const TaskConfig& missing = g.tasks->GetTaskConfig(42);
    EXPECT_EQ(missing.Id, -1);
    EXPECT_EQ(missing.C_param1, 0);
    EXPECT_EQ(missing.DropID, 0);
    EXPECT_TRUE(missing.AcceptLanguage.empty());
}

TEST(TaskServicesFlow, WoodTaskHeldAtOnceAndHandedInForItsReward) {
    TaskGame g;
    ASSERT_TRUE(g.loaded);
    g.tasks->AddTaskConfigs({Row(1, 1, 1, 50)});
    g.Hold(10, 80, 5);

    g.tasks->AcceptTask(1);
    ASSERT_EQ(g.List().size(), 1u);
    EXPECT_EQ(g.List()[0].taskID, 1);
    // Progress is the whole amount held, not capped at the target: 80 wood against 50.
    EXPECT_EQ(g.List()[0].value, 80);
    EXPECT_EQ(g.List()[0].target, 50);
    EXPECT_TRUE(g.user->TaskIsComplete(1));
    // Accepting publishes twice. The refresh sends true because 80 wood covers 50, and the accept
    // signal that follows sends false.
    EXPECT_EQ(g.published, (std::vector<bool>{true, false})) << "progress, then the accept signal";
    EXPECT_EQ(g.completeSignals, 2) << "both accessors deliver every value";
    EXPECT_EQ(g.analytics.events, (std::vector<std::string>{"Npc_Pickup_1"}));

    g.tasks->CommitTask(1);
    EXPECT_EQ(g.Held(), (std::vector<int>{10, 30, 5}))
        << "the wood asked for is taken; the reward flies, it is not added here";
    // The entry stays in the list and is merely emptied, ready for another task.
    EXPECT_FALSE(g.List()[0].HasTask());
    EXPECT_EQ(g.published.back(), false);
    EXPECT_EQ(g.analytics.events, (std::vector<std::string>{"Npc_Pickup_1", "Npc_Finish_1"}));
}

TEST(TaskServicesFlow, EachConditionTakesItsOwnResource) {
    struct Case {
        int condition, target;
        std::vector<int> held, after;
    };
    // Condition 1 takes wood and 2 takes stone, so 20 comes off 30 or 40. Conditions 0 and 3 take
    // nothing, and with a target of 0 they are complete as soon as they are accepted.
    const std::vector<Case> cases{
        {1, 20, {100, 30, 40}, {100, 10, 40}},
        {2, 20, {100, 30, 40}, {100, 30, 20}},
        {0, 0, {100, 30, 40}, {100, 30, 40}},
        {3, 0, {100, 30, 40}, {100, 30, 40}},
    };
    for (const Case& c : cases) {
        // A fresh game per case keeps resources and held tasks from carrying over.
        TaskGame g;
        ASSERT_TRUE(g.loaded);
        g.tasks->AddTaskConfigs({Row(5, 1, c.condition, c.target)});
        g.Hold(c.held[0], c.held[1], c.held[2]);
        g.tasks->AcceptTask(5);
        EXPECT_TRUE(g.user->TaskIsComplete(5)) << "condition " << c.condition;
        g.tasks->CommitTask(5);
        EXPECT_EQ(g.Held(), c.after) << "condition " << c.condition;
        EXPECT_FALSE(g.user->TaskIsHas(5)) << "condition " << c.condition;
    }
}

// Condition 0 counts no resource, so progress stays at 0 however much is held, and 0 of 3 never
// completes. The hand-in then stops before it sends its event.
TEST(TaskServicesFlow, ConditionZeroWithATargetIsNeverComplete) {
    TaskGame g;
    ASSERT_TRUE(g.loaded);
    g.tasks->AddTaskConfigs({Row(5, 1, 0, 3)});
    g.Hold(999, 999, 999);
    g.tasks->AcceptTask(5);
    g.tasks->UpdateTaskSchedule();
    EXPECT_EQ(g.List()[0].value, 0);
    EXPECT_FALSE(g.user->TaskIsComplete(5));
    g.analytics.events.clear();
    g.tasks->CommitTask(5);
    EXPECT_TRUE(g.user->TaskIsHas(5));
    EXPECT_TRUE(g.analytics.events.empty());
}

TEST(TaskServicesFlow, IncompleteMissingOrUnheldTasksAreNotHandedIn) {
    TaskGame g;
    ASSERT_TRUE(g.loaded);
    g.tasks->AddTaskConfigs({Row(1, 1, 1, 50), Row(2, 2, 2, 10)});
    // 49 wood is one short of task 1. The 100 stone would cover task 2, so its refusal below can
    // come only from its not being held.
    g.Hold(0, 49, 100);
    g.tasks->AcceptTask(1);
    // Remembers the count after accepting, to show that the three refused hand-ins publish
    // nothing.
    const size_t signals = g.published.size();

    g.tasks->CommitTask(1);   // 49 of 50
    g.tasks->CommitTask(2);   // not held
    g.tasks->CommitTask(77);  // not in the table
    EXPECT_EQ(g.Held(), (std::vector<int>{0, 49, 100}));
    EXPECT_TRUE(g.user->TaskIsHas(1));
    EXPECT_EQ(g.published.size(), signals);
    EXPECT_EQ(g.analytics.events, (std::vector<std::string>{"Npc_Pickup_1"}));
}

TEST(TaskServicesFlow, HandInRefusedWhenTheAskedWoodWasSpentMeanwhile) {
    TaskGame g;
    ASSERT_TRUE(g.loaded);
    g.tasks->AddTaskConfigs({Row(1, 1, 1, 50)});
    g.Hold(0, 80, 0);
    g.tasks->AcceptTask(1);
    // Spends 60 of the 80 wood behind the task's back: 20 are left while the saved progress still
    // says 80.
    ASSERT_TRUE(g.user->UtilityCurvesResources(-60, UserResourcesType::Wood));
    ASSERT_TRUE(g.user->TaskIsComplete(1)) << "progress is only refreshed on pick-ups";
    g.analytics.events.clear();

    // Saved progress alone is not enough here. The hand-in has to look at the 20 wood really held,
    // refuse, and lower the progress to match, since otherwise the resource would go to -30.
    g.tasks->CommitTask(1);
    EXPECT_EQ(g.Held(), (std::vector<int>{0, 20, 0})) << "nothing taken";
    EXPECT_TRUE(g.user->TaskIsHas(1)) << "still held";
    EXPECT_FALSE(g.user->TaskIsComplete(1)) << "progress refreshed to what is really held";
    EXPECT_TRUE(g.analytics.events.empty());
}

TEST(TaskServicesFlow, ThreeTasksFillTheListAndAHandedInEntryIsReused) {
    TaskGame g;
    ASSERT_TRUE(g.loaded);
    // Task 1 needs nothing and the other three are covered by 10 wood and 10 stone, so any refusal
    // comes from the full list and not from missing resources.
    g.tasks->AddTaskConfigs({Row(1, 1, 0, 0), Row(2, 2, 1, 5), Row(3, 3, 2, 5), Row(4, 4, 1, 1)});
    g.Hold(0, 10, 10);
    g.tasks->AcceptTask(1);
    g.tasks->AcceptTask(2);
    g.tasks->AcceptTask(3);
    ASSERT_TRUE(g.user->TaskIsMax());

    g.published.clear();
    g.analytics.events.clear();
    // The pick-up event and both signals are sent even though the list has no room, so neither
    // proves that the task was taken; TaskIsHas does.
    g.tasks->AcceptTask(4);
    EXPECT_EQ(g.List().size(), 3u);
    EXPECT_FALSE(g.user->TaskIsHas(4));
    EXPECT_EQ(g.published.size(), 2u) << "a refused accept still publishes";
    EXPECT_EQ(g.analytics.events, (std::vector<std::string>{"Npc_Pickup_4"}));

    // Empties the middle entry, which is why task 4 lands at index 1 and not at the end.
    g.tasks->CommitTask(2);  // takes 5 wood
    EXPECT_FALSE(g.user->TaskIsMax());
    g.tasks->AcceptTask(4);
    ASSERT_EQ(g.List().size(), 3u);
    EXPECT_EQ(g.List()[1].taskID, 4) << "the handed-in entry is filled again";
    // 10 wood less the 5 paid for task 2.
    EXPECT_EQ(g.List()[1].value, 5);
    EXPECT_EQ(g.List()[1].target, 1);
}

TEST(TaskServicesFlow, ProgressFollowsWhatIsHeldNow) {
    TaskGame g;
    ASSERT_TRUE(g.loaded);
    g.tasks->UpdateTaskSchedule();  // no list yet: nothing, no signal
    EXPECT_TRUE(g.published.empty());

    g.tasks->AddTaskConfigs({Row(1, 1, 1, 30), Row(2, 2, 2, 30)});
    g.Hold(0, 5, 0);
    g.tasks->AcceptTask(1);
    g.tasks->AcceptTask(2);
    g.published.clear();
    // Set directly, so progress stays at the old amounts until the refresh on the next line.
    g.Hold(0, 12, 31);
    g.tasks->UpdateTaskSchedule();
    EXPECT_EQ(g.List()[0].value, 12);
    EXPECT_EQ(g.List()[1].value, 31);
    // One refresh sends one signal for the whole list. It is true here because 31 stone covers 30,
    // although wood stands at 12 of 30.
    EXPECT_EQ(g.published, (std::vector<bool>{true}));
    g.Hold(0, 3, 3);
    g.tasks->UpdateTaskSchedule();
    // With 3 of 30 for both tasks the refresh sends false, so progress can fall again and a
    // finished task can become unfinished.
    EXPECT_EQ(g.published, (std::vector<bool>{true, false}));
}

TEST(TaskServicesFlow, AHandInCountsOneTaskInTheSummaryAndARefusedOneNothing) {
    TaskGame g;
    ASSERT_TRUE(g.loaded);
    g.tasks->AddTaskConfigs({Row(1, 1, 1, 50), Row(2, 2, 2, 5)});
    g.Hold(10, 80, 0);
    g.tasks->AcceptTask(1);
    g.tasks->AcceptTask(2);
    g.tasks->CommitTask(2);  // no stone held: not complete
    EXPECT_EQ(g.user->GetPlaySummary().tasksHandedIn, 0);
    g.tasks->CommitTask(1);
    // The first hand-in emptied the entry, so this call finds no held task and the count stays at
    // 1.
    g.tasks->CommitTask(1);  // handed in already
    EXPECT_EQ(g.user->GetPlaySummary().tasksHandedIn, 1);
}
