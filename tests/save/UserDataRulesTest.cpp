// The rules of the player's record: resources, the backpack and its upgrades, props, island costs,
// hint signs, held tasks and the tutorial steps.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Log.h"
#include "save/SaveTestKit.h"
#include "support/UserRecordAccess.h"

using save_test::Goods;
using save_test::Prop;
using save_test::Resource;
using save_test::SaveGame;
using save_test::StreamCounter;

// The tests sit inside the anonymous namespace with their fixtures: the fixture UserDataRules is
// named like the save's own rules, which another test file of the program may see.
namespace {

// GoogleTest builds a new fixture for each test, so each one starts with its own SaveGame holding
// a new record: 10 gold, ten empty slots, no props and no tasks.
class UserDataRules : public ::testing::Test {
  protected:
    // A fatal failure here skips the test body, so no test runs on a record that did not load.
    void SetUp() override { ASSERT_TRUE(g.loaded); }
    UserDataServices& user() { return *g.user; }
    // Returns a copy. A test that changes the backpack must call it again to see the change.
    std::vector<UserItemData> Slots() { return user().GetUserItemDatas(); }
    // Uses goods that do not stack, each with an id of its own, so n calls take exactly n slots. A
    // failed ASSERT leaves only this helper, not the test that called it.
    void FillSlots(int n, int firstId = 500) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(user().AddItem(Goods(firstId + i, false)));
    }
    SaveGame g;
};

// --- resources --------------------------------------------------------------------------------

struct SpendCase {
    const char* name;
    int held;
    int value;
    bool applied;
    int after;
};
// Lets GoogleTest name the case in a failure message instead of dumping its bytes.
inline void PrintTo(const SpendCase& c, std::ostream* os) {
    *os << c.name;
}

class ResourceSpend : public ::testing::TestWithParam<SpendCase> {};

// A negative value spends and is applied in full or not at all. The change is published once even
// when the spend is refused or the amount is zero, so a listener cannot take a signal as proof
// that the amount changed.
TEST_P(ResourceSpend, SpendingIsAllOrNothingAndAlwaysPublishes) {
    const SpendCase& c = GetParam();
    SaveGame g;
    // Gold gets the same amount as wood, so a change that hits the wrong resource is noticed.
    // Writing the record directly publishes nothing, and the counter is attached only afterwards.
    UserRecord(*g.user).resources = {c.held, c.held, 0};
    StreamCounter changes(g.user->SubUserResourceOnChanged());
    EXPECT_EQ(g.user->UtilityCurvesResources(c.value, UserResourcesType::Wood), c.applied);
    EXPECT_EQ(g.user->GetUserResources(UserResourcesType::Wood), c.after);
    EXPECT_EQ(g.user->GetUserResources(UserResourcesType::Gold), c.held) << "other resources untouched";
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(changes.falses, 0);
}

// With 100 held, -100 leaves 0, while -101 is refused and leaves 100. Earning is never refused for
// size: INT_MAX - 5 plus 100 stops at INT_MAX, still reports success, and the surplus is lost.
INSTANTIATE_TEST_SUITE_P(
    Amounts, ResourceSpend,
    ::testing::Values(SpendCase{"spend_all", 100, -100, true, 0},
                      SpendCase{"spend_one_too_many", 100, -101, false, 100},
                      SpendCase{"earn", 0, 50, true, 50}, SpendCase{"earn_zero", 7, 0, true, 7},
                      SpendCase{"spend_from_nothing", 0, -1, false, 0},
                      SpendCase{"earn_past_the_maximum_stops_there", INT_MAX - 5, 100, true, INT_MAX},
                      SpendCase{"spend_from_the_maximum", INT_MAX, -INT_MAX, true, 0}),
    [](const ::testing::TestParamInfo<SpendCase>& info) { return std::string(info.param.name); });

// Collecting such an item still returns true although nothing is stored, and asking for its amount
// gives 0. Each of the two calls logs one error, which makes the two counted at the end.
TEST_F(UserDataRules, ResourceTypeOutsideTheRecordIsRefusedWithAnError) {
    engine::LogCapture log;
    // A resource item whose ID is no resource index (a content slip) must not write past the list.
    EXPECT_TRUE(user().OnCollectItem(Resource(7), 3));
    EXPECT_EQ(user().GetUserData().resources, (std::vector<int>{10, 0, 0}));
    EXPECT_EQ(user().GetUserResources(static_cast<UserResourcesType>(7)), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "错误的资源类型"), 2);
}

// --- collecting into the backpack ---------------------------------------------------------------

TEST_F(UserDataRules, StackableUnitsShareOneSlotAndOthersTakeOneSlotEach) {
    StreamCounter changes(user().SubUserItemDataOnChanged());
    // The first free slot takes the stack of three, so the three single goods that follow land in
    // slots 1 to 3 and slot 4 stays empty.
    EXPECT_TRUE(user().OnCollectItem(Goods(1001, true), 3));
    EXPECT_TRUE(user().OnCollectItem(Goods(1104, false), 3));
    auto s = Slots();
    EXPECT_EQ(s[0].id, 1001);
    EXPECT_EQ(s[0].count, 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(s[i].id, 1104);
        EXPECT_EQ(s[i].count, 1);
    }
    EXPECT_FALSE(s[4].HasItem());
    EXPECT_EQ(changes.count, 6) << "one publish per unit";
    EXPECT_TRUE(user().ItemDatasHasData());
}

TEST_F(UserDataRules, StackableItemJoinsItsSlotEvenWithAnEarlierSlotEmpty) {
    FillSlots(5);
    // Slot 4 is overwritten with a stack of two, and the next line frees slot 0. A search that
    // stopped at the first usable slot would start a second stack in slot 0; the whole backpack
    // has to be searched for a matching stack first.
    UserRecord(user()).userItemDatas[4] = {1001, 2};
    user().SubItemOnIndex(0);
    EXPECT_TRUE(user().AddItem(Goods(1001, true)));
    EXPECT_EQ(Slots()[4].count, 3);
    EXPECT_FALSE(Slots()[0].HasItem());
}

TEST_F(UserDataRules, FullBackpackRefusesTheUnitThatDoesNotFit) {
    FillSlots(9);
    engine::LogCapture log;
    StreamCounter changes(user().SubUserItemDataOnChanged());
    // One slot is free for two units. The first is stored and published, the second is refused,
    // and the call returns false without taking the first one back. A false result therefore does
    // not mean that nothing was collected.
    EXPECT_FALSE(user().OnCollectItem(Goods(1104, false), 2));
    EXPECT_EQ(Slots()[9].id, 1104) << "the unit that fitted stays";
    EXPECT_EQ(changes.count, 1) << "nothing is published for the refused unit";
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "背包无空位"), 1);

    // A stackable item already held still fits into a full backpack; a new one does not.
    UserRecord(user()).userItemDatas[0] = {1001, 1};
    EXPECT_TRUE(user().AddItem(Goods(1001, true)));
    // The backpack is full and holds no stack of 1002 to join, so being stackable does not help.
    EXPECT_FALSE(user().AddItem(Goods(1002, true)));
}

TEST_F(UserDataRules, CollectingByItemType) {
    StreamCounter props(user().SubUserPropOnChanged());
    StreamCounter resources(user().SubUserResourceOnChanged());
    EXPECT_TRUE(user().OnCollectItem(Resource(1), 7));
    EXPECT_EQ(user().GetUserResources(UserResourcesType::Wood), 7);
    // Two units of a prop make one signal, unlike goods, which publish once per unit.
    EXPECT_TRUE(user().OnCollectItem(Prop(2001), 2));
    // Fatal, because GetPropData gives null for a prop that is not owned and the next line reads
    // through the pointer.
    ASSERT_NE(user().GetPropData(2001), nullptr);
    EXPECT_EQ(user().GetPropData(2001)->count, 2);
    EXPECT_EQ(props.count, 1);
    EXPECT_EQ(resources.count, 1);

    // Nothing to take: goods report it, resources and props accept quietly; unknown kinds refuse.
    EXPECT_FALSE(user().OnCollectItem(Goods(1001, true), 0));
    EXPECT_TRUE(user().OnCollectItem(Resource(0), 0));
    EXPECT_TRUE(user().OnCollectItem(Prop(2001), 0));
    ItemConfig odd = Goods(9, true);
    // Type 3 is none of the kinds that collecting handles. The item is built as stackable goods,
    // so the empty backpack at the end shows that the type alone decides where it goes.
    odd.ItemType = 3;
    EXPECT_FALSE(user().OnCollectItem(odd, 1));
    EXPECT_EQ(user().GetUserResources(UserResourcesType::Gold), 10);
    EXPECT_EQ(user().GetPropData(2001)->count, 2);
    // Still the one signal from the seven wood: neither the zero amounts nor the unknown kind
    // published anything.
    EXPECT_EQ(resources.count, 1);
    EXPECT_FALSE(user().ItemDatasHasData());
}

TEST_F(UserDataRules, EmptyingASlotPublishesAndOutOfRangeIndicesAreHarmless) {
    FillSlots(2);
    StreamCounter changes(user().SubUserItemDataOnChanged());
    user().SubItemOnIndex(1);
    EXPECT_FALSE(user().GetItemDataOnIndex(1).HasItem());
    EXPECT_EQ(user().GetItemDataOnIndex(1).count, 0);
    EXPECT_EQ(changes.count, 1);
    engine::LogCapture log;
    // Index 10 is one past the last of the ten slots. It must change nothing and publish nothing,
    // and reading index -1 gives an empty slot.
    user().SubItemOnIndex(10);
    EXPECT_FALSE(user().GetItemDataOnIndex(-1).HasItem());
    EXPECT_EQ(changes.count, 1);
}

// --- backpack upgrades (G = 4, L = 5, costs 50, 150, 400, 900, 2000) ---------------------------

TEST_F(UserDataRules, UpgradesGrowTheBackpackToTwentyEightSlots) {
    // Exactly the sum of the five costs, 50 + 150 + 400 + 900 + 2000 = 3500, so the gold ends at 0
    // only if each upgrade takes its own price once.
    UserRecord(user()).resources[0] = 3500;
    // Pairs of the price and the slot count after paying it. Four upgrades add four slots each,
    // from 10 to 26; the fifth adds only two and ends at 28.
    const std::vector<std::pair<int, int>> want{{50, 14}, {150, 18}, {400, 22}, {900, 26}, {2000, 28}};
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_FALSE(user().PackerIsLevelMax());
        EXPECT_EQ(user().GetPackerLevelUpCost(), want[i].first);
        // Created anew for each upgrade, so the count of 1 applies to that upgrade alone.
        StreamCounter changes(user().SubUserItemDataOnChanged());
        ASSERT_TRUE(user().PackerLevelUp()) << "upgrade " << i + 1;
        EXPECT_EQ(static_cast<int>(Slots().size()), want[i].second);
        EXPECT_EQ(changes.count, 1);
    }
    EXPECT_EQ(user().GetUserData().packerLevel, 5);
    EXPECT_EQ(user().GetUserResources(UserResourcesType::Gold), 0);
    EXPECT_TRUE(user().PackerIsLevelMax());
    EXPECT_EQ(user().GetPackerLevelUpCost(), 0);
    // With plenty of gold again, the refusal can only come from the maximum, not from the price,
    // and no gold may be taken for it.
    UserRecord(user()).resources[0] = 10000;
    EXPECT_FALSE(user().PackerLevelUp());
    EXPECT_EQ(user().GetUserResources(UserResourcesType::Gold), 10000);
    EXPECT_EQ(Slots().size(), 28u);
    for (const auto& s : Slots()) EXPECT_FALSE(s.HasItem());
}

TEST_F(UserDataRules, UpgradeWithTooLittleGoldChangesNothing) {
    // One gold less than the first upgrade costs. Gold, slots and level must all stay as they
    // were, so the price is checked before anything changes.
    UserRecord(user()).resources[0] = 49;
    EXPECT_FALSE(user().PackerLevelUp());
    EXPECT_EQ(user().GetUserResources(UserResourcesType::Gold), 49);
    EXPECT_EQ(Slots().size(), 10u);
    EXPECT_EQ(user().GetUserData().packerLevel, 0);
}

TEST_F(UserDataRules, BackpackAlreadyAtFullSizeCountsAsMaximum) {
    // The level is still 0 here, so size alone is enough to count as the maximum. The five
    // upgrades above reach it with only 28 slots, so the level must count as well.
    UserRecord(user()).userItemDatas.resize(30);  // L x G + 10 = 30
    EXPECT_TRUE(user().PackerIsLevelMax());
    EXPECT_EQ(user().GetPackerLevelUpCost(), 0);
}

// --- props ------------------------------------------------------------------------------------

TEST_F(UserDataRules, PropCountersGrowShrinkAndDisappearAtZero) {
    StreamCounter changes(user().SubUserPropOnChanged());
    // Both calls go to one entry, 1 + 2 = 3. Taking 2 and then 1 brings it to zero, where the
    // entry is removed, so an owned prop has a count above zero and a missing one is null. The
    // four changes give four signals.
    user().AddProp(2001, 1);
    user().AddProp(2001, 2);
    EXPECT_EQ(user().GetUserData().propDatas.size(), 1u);
    EXPECT_EQ(user().GetPropData(2001)->count, 3);
    user().SubProp(2001, 2);
    EXPECT_EQ(user().GetPropData(2001)->count, 1);
    user().SubProp(2001, 1);
    EXPECT_EQ(user().GetPropData(2001), nullptr);
    EXPECT_TRUE(user().GetUserData().propDatas.empty());
    EXPECT_EQ(changes.count, 4);

    user().SubProp(2001, 1);  // not owned: no change, no signal
    EXPECT_EQ(changes.count, 4);
    EXPECT_TRUE(user().GetUserData().propDatas.empty());
}

TEST_F(UserDataRules, NonPropItemIsNotCountedAsProp) {
    engine::LogCapture log;
    StreamCounter changes(user().SubUserPropOnChanged());
    // This overload takes the whole item and can therefore refuse one of another type; the calls
    // above pass only an id.
    user().AddProp(Goods(1001, true), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "错误的处理 该物品不属于道具类型 ID: 1001"), 1);
    EXPECT_EQ(user().GetPropData(1001), nullptr);
    EXPECT_EQ(changes.count, 0);
}

// --- island costs and hint signs ------------------------------------------------------------------

TEST_F(UserDataRules, IslandCostsAreStoredPerIsland) {
    // -1 means that no cost is stored for the island, which must stay distinct from a stored cost
    // of 0.
    EXPECT_EQ(user().GetMapUnlockCost(1), -1);
    user().SetMapUnlockCost(1, 70);
    user().SetMapUnlockCost(2, 300);
    // Replaces the cost of island 1 and adds no second entry, so two islands still make two
    // entries.
    user().SetMapUnlockCost(1, 0);
    EXPECT_EQ(user().GetMapUnlockCost(1), 0);
    EXPECT_EQ(user().GetMapUnlockCost(2), 300);
    EXPECT_EQ(user().GetUserData().mapUnlockDatas.size(), 2u);
    EXPECT_FALSE(g.game->store.Has("UserDatas")) << "costs are written on the save occasions only";
}

TEST_F(UserDataRules, HintSignIsRecordedOnceAndSurvivesASave) {
    EXPECT_FALSE(user().GetTipsIsLooked(4));
    user().SetTipsLooked(4);
    // Looking at the same sign again must not add it twice, or the list would grow with each
    // visit.
    user().SetTipsLooked(4);
    EXPECT_TRUE(user().GetTipsIsLooked(4));
    EXPECT_EQ(user().GetUserData().tipsLooked, std::vector<int>{4});
    user().SaveUserData();
    // Clears the record in memory, so the sign can only come back from the saved text.
    UserRecord(user()) = UserData{};
    user().LoadUserDatas();
    EXPECT_TRUE(user().GetTipsIsLooked(4));
    EXPECT_FALSE(user().GetTipsIsLooked(5));
}

// --- held tasks -------------------------------------------------------------------------------

TEST_F(UserDataRules, AtMostThreeTasksAndAHandedInEntryIsReused) {
    // The last argument is the target, so task 2 asks for 20 and task 4 for 40. The targets differ
    // so that a reused entry shows which task it belongs to.
    for (int id = 1; id <= 4; ++id) g.AddTaskRow(id, 1, 10 * id);
    EXPECT_FALSE(user().TaskIsMax());
    user().AddTask(1);
    user().AddTask(2);
    user().AddTask(3);
    EXPECT_TRUE(user().TaskIsMax());
    // All three places are taken, so the task is left out and the list does not grow.
    user().AddTask(4);
    ASSERT_EQ(user().GetTaskDatas().size(), 3u);
    EXPECT_FALSE(user().TaskIsHas(4));
    EXPECT_EQ(user().GetTaskDatas()[1].target, 20);

    // The entry stays in the list and is only marked empty, so the other tasks keep their
    // positions. Adding task 4 then fills that same entry, with its progress back at 0 and its own
    // target of 40.
    user().RemoveTask(2);
    EXPECT_FALSE(user().TaskIsMax());
    EXPECT_FALSE(user().TaskIsHas(2));
    // Empty entries carry the id -1, so a plain search by id would find one here.
    EXPECT_FALSE(user().TaskIsHas(-1)) << "an empty entry holds no task";
    user().AddTask(4);
    ASSERT_EQ(user().GetTaskDatas().size(), 3u);
    EXPECT_EQ(user().GetTaskDatas()[1].taskID, 4);
    EXPECT_EQ(user().GetTaskDatas()[1].value, 0);
    EXPECT_EQ(user().GetTaskDatas()[1].target, 40);
    EXPECT_TRUE(user().TaskIsMax());
}

TEST_F(UserDataRules, TaskMissingFromTheTableIsNotTaken) {
    g.AddTaskRow(1, 1, 5);
    user().AddTask(99);
    EXPECT_TRUE(user().GetTaskDatas().empty());
    user().AddTask(1);
    user().RemoveTask(1);
    // The same refusal with an empty entry waiting for reuse: the table must be asked before the
    // entry is taken, and the entry stays empty.
    user().AddTask(99);
    ASSERT_EQ(user().GetTaskDatas().size(), 1u);
    EXPECT_FALSE(user().GetTaskDatas()[0].HasTask());
}

TEST_F(UserDataRules, TaskCompletionFollowsProgressAgainstTarget) {
    g.AddTaskRow(1, 1, 5);
    g.AddTaskRow(2, 0, 0);
    user().AddTask(1);
    user().AddTask(2);
    EXPECT_FALSE(user().TaskIsComplete(1));
    EXPECT_TRUE(user().TaskIsComplete(2)) << "a task asking for nothing is complete at once";
    // Task 3 is not held, and a task that is not held is not complete.
    EXPECT_FALSE(user().TaskIsComplete(3));

    // The list is a copy, so the new progress counts only once it is handed back with
    // SetTaskDatas. Reaching the target exactly, 5 of 5, is enough.
    std::vector<TaskData> list = user().GetTaskDatas();
    list[0].value = 5;
    user().SetTaskDatas(list);
    EXPECT_TRUE(user().TaskIsComplete(1));
}

TEST_F(UserDataRules, CollectedWoodRefreshesTaskProgress) {
    g.AddTaskRow(1, 1, 5);
    user().AddTask(1);
    // Six wood against a target of five: the progress is not cut at the target and is up to date
    // without a further call.
    user().OnCollectItem(Resource(1), 6);
    EXPECT_EQ(user().GetTaskDatas()[0].value, 6);
    EXPECT_TRUE(user().TaskIsComplete(1));
}

// --- tutorial steps ---------------------------------------------------------------------------

struct GuideCase {
    // One row: the steps reported in order, the events they must send, the step stored at the end
    // and whether the tutorial is then over.
    const char* name;
    std::vector<int> steps;
    std::vector<std::string> events;
    int finalStep;
    bool over;
};
inline void PrintTo(const GuideCase& c, std::ostream* os) {
    *os << c.name;
}

class GuideSteps : public ::testing::TestWithParam<GuideCase> {};

// The stored step is the next one to do, one past the last step completed, and completing step n
// sends Guide_ with n + 1. A step below the stored one is ignored, so no event is sent twice.
TEST_P(GuideSteps, StepsAdvanceSkipAheadAndSendTheirEventsOnce) {
    const GuideCase& c = GetParam();
    SaveGame g(nullptr, /*withFront=*/true);
    ASSERT_TRUE(g.loaded);
    g.analytics.events.clear();  // drop the front's start event
    EXPECT_TRUE(g.user->IsGuide());
    for (int step : c.steps) g.user->SetGuideStepComplete(step);
    EXPECT_EQ(g.analytics.events, c.events);
    EXPECT_EQ(g.user->GetGuideStep(), c.finalStep);
    EXPECT_EQ(g.user->IsGuide(), !c.over);
}

// In {1, 3, 1, 2}, step 1 stores 2 and sends Guide_2, then step 3 jumps ahead, stores 4 and ends
// the tutorial with Guide_4; the last two come too late. Guide_1 and Guide_3 are not sent
// afterwards for the skipped steps. Step 5 lies past the last one: it stores 6 and ends the
// tutorial, but has no event.
INSTANTIATE_TEST_SUITE_P(
    Sequences, GuideSteps,
    ::testing::Values(
        GuideCase{"in_order", {0, 1, 2, 3}, {"Guide_1", "Guide_2", "Guide_3", "Guide_4"}, 4, true},
        GuideCase{"repeat_is_ignored", {0, 0}, {"Guide_1"}, 1, false},
        GuideCase{"earlier_step_is_ignored", {0, 1, 0}, {"Guide_1", "Guide_2"}, 2, false},
        GuideCase{"skip_to_last_ends_tutorial", {1, 3, 1, 2}, {"Guide_2", "Guide_4"}, 4, true},
        GuideCase{"tree_during_first_step", {3, 0}, {"Guide_4"}, 4, true},
        GuideCase{"step_beyond_the_last_sends_nothing", {5}, {}, 6, true}),
    [](const ::testing::TestParamInfo<GuideCase>& info) { return std::string(info.param.name); });

// The stored step is still 0, so step 0 would count if only the numbers were compared. It is the
// completed flag that stops it, with no event and no change of step.
TEST(GuideStepsEnd, EndingTheTutorialDirectlySendsNothingAndStopsLaterSteps) {
    SaveGame g(nullptr, /*withFront=*/true);
    g.analytics.events.clear();
    g.user->SetGuideComplete();
    EXPECT_FALSE(g.user->IsGuide());
    g.user->SetGuideStepComplete(0);
    EXPECT_TRUE(g.analytics.events.empty());
    EXPECT_EQ(g.user->GetGuideStep(), 0);
}

}  // namespace
