// The chest kinds built from the remote configuration and the chance of a chest.
#include <gtest/gtest.h>

#include "framework/GameSettings.h"
#include "save/UserDataServices.h"
#include "support/GameFixture.h"
#include "tables/BMSServices.h"
#include "tasks/services/TaskServices.h"
#include "world/PoolManager.h"
#include "world/services/ChestServices.h"

namespace {

// Launches a small game with the chest, table, task and user data services, then checks how chest
// kinds are built and how a draw picks one. The chest service keeps its own bmsConfig, from which
// InitChestData builds chestDatas; RollChestKind and TriggerRandomChest work on those built kinds.
// A test that edits the configuration therefore has to call InitChestData before it rolls. The
// rules for merging server and content values and for the lifetime are static functions, so they
// are tested without launching a game.
class ChestGame {
  public:
    ChestGame() : game(content.Path()) {
        content.Write("tables/Store_TaskConfig.json", "[]");
        // The pool cannot place chests yet: the roll still decides.
        game.Launch(
            {Make<BMSServices>(), Make<ChestServices>(), Make<TaskServices>(), Make<UserDataServices>()},
            [](engine::Scene& scene) { scene.CreateObject("PoolManager").AddComponent<PoolManager>(); });
        // Kept as a flag because ASSERT macros cannot be used in a constructor. Each test asserts
        // it before touching the pointers.
        loaded = game.RunUntilLoaded();
        chests = game.launcher->GetService<ChestServices>();
        user = game.launcher->GetService<UserDataServices>();
        bms = game.launcher->GetService<BMSServices>();
    }
    // Must stay declared above game: members are initialised in declaration order, and game is
    // constructed from this directory's path.
    TempDir content;
    GameFixture game;
    bool loaded = false;
    // The three service pointers are borrowed from the launcher and are valid only as long as game
    // lives.
    ChestServices* chests = nullptr;
    UserDataServices* user = nullptr;
    BMSServices* bms = nullptr;
};

}  // namespace

TEST(ChestServices, KindsComeFromTheRemoteConfigurationInOrder) {
    ChestGame g;
    ASSERT_TRUE(g.loaded);
    const BMSConfig defaults;
    const GameSettings content;
    ASSERT_EQ(g.chests->chestDatas.size(), 2u);
    // The position is the kind's identity: the index that RollChestKind returns counts in this
    // same order, free first and advert second.
    const ChestData& free = g.chests->chestDatas[0];
    const ChestData& advert = g.chests->chestDatas[1];
    // No server: the chances and percentages are the content's, the items the record's.
    EXPECT_EQ(free.type, 0);
    EXPECT_EQ(free.weights, content.chestFreeWeight);
    EXPECT_EQ(free.mathRange, content.chestFreeRange);
    EXPECT_EQ(free.values, defaults.FreeChestRangeItem);
    EXPECT_EQ(free.valueWeights, defaults.FreeChestRangeItemWeights);
    EXPECT_EQ(advert.type, 1);
    EXPECT_EQ(advert.weights, content.chestAdvertWeight);
    EXPECT_EQ(advert.mathRange, content.chestAdvertRange);
    EXPECT_EQ(advert.values, defaults.ChestRangeItem);
    // The remote default of 0 would end a chest before anyone reaches it: the built-in 30 s.
    EXPECT_EQ(defaults.ChestTime, 0);
    EXPECT_EQ(free.existTime, 30);
    EXPECT_EQ(advert.existTime, 30);
    EXPECT_EQ(g.chests->chestTotalWeights, content.chestFreeWeight + content.chestAdvertWeight);

    // Built with its own weight sums; read once, so later changes do not reach the kinds.
    g.chests->bmsConfig.FreeChestRangeItemWeights = {2, 5, 9};
    g.chests->bmsConfig.ChestTime = 45;
    g.chests->InitChestData();
    // 2 + 5 + 9 = 16: the total is summed anew from the weights when the kinds are rebuilt.
    EXPECT_EQ(g.chests->chestDatas[0].valueTotalWeights, 16);
    EXPECT_EQ(g.chests->chestDatas[1].existTime, 45);
    // This is the table service's own configuration, not the one edited above through the chest
    // service. Changing it leaves the built kinds alone.
    g.bms->bmsConfig.ChestRangeWeights = 90;
    EXPECT_EQ(g.chests->chestDatas[1].weights, content.chestAdvertWeight);
}

TEST(ChestServices, AChestValueTheServerSentWinsOverTheContentSettings) {
    GameSettings content;
    content.chestFreeWeight = 7;
    content.chestAdvertWeight = 4;
    content.chestFreeRange = {5, 15};
    content.chestAdvertRange = {20, 40};
    BMSConfig remote;  // what the server's answer became: its values over the record's defaults
    // These values differ from the content's in every member, so each expectation shows which side
    // supplied it.
    remote.FreeChestRangeWeights = 50;
    remote.ChestRangeWeights = 0;
    remote.FreeChestRange = {1, 2};
    remote.ChestRange = {300, 400};
    remote.ChestRangeItem = {3};
    remote.ChestRangeItemWeights = {1};

    struct Case {
        const char* name;
        // Names of the members the server's answer contained. The value alone cannot decide: a
        // weight of 0 may have been sent on purpose, and then it must win over the content's 4.
        std::set<std::string> sent;
        int freeWeight, advertWeight;
        std::vector<int> freeRange, advertRange;
    };
    for (const Case& c : std::vector<Case>{
             {"nothing sent", {}, 7, 4, {5, 15}, {20, 40}},
             {"one weight sent", {"FreeChestRangeWeights"}, 50, 4, {5, 15}, {20, 40}},
             {"a weight of 0 sent still wins", {"ChestRangeWeights"}, 7, 0, {5, 15}, {20, 40}},
             {"ranges sent", {"FreeChestRange", "ChestRange"}, 7, 4, {1, 2}, {300, 400}},
             {"other members only", {"Debug", "ChestRangeItem"}, 7, 4, {5, 15}, {20, 40}},
             {"everything sent",
              {"FreeChestRangeWeights", "ChestRangeWeights", "FreeChestRange", "ChestRange"},
              50,
              0,
              {1, 2},
              {300, 400}},
         }) {
        SCOPED_TRACE(c.name);
        const BMSConfig used = ChestServices::ChestConfigInForce(remote, c.sent, content);
        EXPECT_EQ(used.FreeChestRangeWeights, c.freeWeight);
        EXPECT_EQ(used.ChestRangeWeights, c.advertWeight);
        EXPECT_EQ(used.FreeChestRange, c.freeRange);
        EXPECT_EQ(used.ChestRange, c.advertRange);
        // What the content does not set is always the server's record.
        EXPECT_EQ(used.ChestRangeItem, remote.ChestRangeItem);
        EXPECT_EQ(used.ChestRangeItemWeights, remote.ChestRangeItemWeights);
    }
}

TEST(ChestServices, TheHeldCeilingOfTheContentAppliesUnlessTheServerSentOne) {
    GameSettings content;
    content.chestHeldCeiling = 3000;
    BMSConfig remote;
    remote.ChestHeldCeiling = 800;
    // The name in the sent set decides, not the size of the value: 800 is ignored while unsent and
    // replaces the larger 3000 once sent. Sending some other member, as in the next line, changes
    // nothing for the ceiling.
    EXPECT_EQ(ChestServices::ChestConfigInForce(remote, {}, content).ChestHeldCeiling, 3000);
    EXPECT_EQ(ChestServices::ChestConfigInForce(remote, {"FreeChestRange"}, content).ChestHeldCeiling, 3000);
    EXPECT_EQ(ChestServices::ChestConfigInForce(remote, {"ChestHeldCeiling"}, content).ChestHeldCeiling, 800);
    // Both kinds of chest carry it into their reward rule.
    ChestGame g;
    ASSERT_TRUE(g.loaded);
    g.chests->bmsConfig.ChestHeldCeiling = 1234;
    g.chests->InitChestData();
    // Loading had already built two kinds, so a size of 2 after a second InitChestData shows that
    // the list is replaced and not appended to.
    ASSERT_EQ(g.chests->chestDatas.size(), 2u);
    EXPECT_EQ(g.chests->chestDatas[0].heldCeiling, 1234);
    EXPECT_EQ(g.chests->chestDatas[1].heldCeiling, 1234);
}

TEST(ChestServices, ARemoteLifetimeAboveZeroWinsOverTheBuiltInOne) {
    struct Case {
        int remote, builtIn, lifetime;
    };
    // Only a remote value above 0 counts, so 1 already wins while 0 and -5 fall back to the
    // built-in one. A negative built-in value is raised to 0, so the result is not negative in any
    // of these cases.
    for (const Case& c :
         std::vector<Case>{{0, 30, 30}, {45, 30, 45}, {-5, 30, 30}, {1, 30, 1}, {0, 12, 12}, {0, -3, 0}})
        EXPECT_EQ(ChestServices::ChestLifetime(c.remote, c.builtIn), c.lifetime)
            << c.remote << ", " << c.builtIn;
}

TEST(ChestServices, RollOfThirtyAndThirtySplitsAHundredDrawsIntoThirtyOneThirtyAndThirtyNine) {
    ChestGame g;
    ASSERT_TRUE(g.loaded);
    g.chests->bmsConfig.FreeChestRangeWeights = 30;
    g.chests->bmsConfig.ChestRangeWeights = 30;
    g.chests->InitChestData();

    struct Case {
        int draw, kind;
    };
    // The running sums are 30 and 60, and a draw takes the first sum it does not exceed. Draw 30
    // is still a free chest, 31 the first advert chest, and from 61 on no sum is reached and the
    // result is -1.
    for (Case c : std::vector<Case>{{0, 0}, {30, 0}, {31, 1}, {60, 1}, {61, -1}, {99, -1}})
        EXPECT_EQ(g.chests->RollChestKind(c.draw), c.kind) << "draw " << c.draw;

    int counts[3] = {0, 0, 0};
    // Shifted by one so that -1, no chest, lands in counts[0]. Draws 0 to 30 make 31 free chests,
    // 31 to 60 make 30 advert chests and 61 to 99 leave 39 without any, because the free kind also
    // owns draw 0.
    for (int r = 0; r < ChestServices::kChanceRange; ++r) ++counts[g.chests->RollChestKind(r) + 1];
    EXPECT_EQ(counts[1], 31);
    EXPECT_EQ(counts[2], 30);
    EXPECT_EQ(counts[0], 39);
}

TEST(ChestServices, NoChestWhileTheTutorialRunsThenTheRollDecides) {
    ChestGame g;
    ASSERT_TRUE(g.loaded);
    ASSERT_TRUE(g.user->IsGuide());
    // Repeated because the outcome is drawn at random: a single false could just be a draw without
    // a chest.
    for (int i = 0; i < 200; ++i) ASSERT_FALSE(g.chests->TriggerRandomChest({1, 2}));

    g.user->SetGuideComplete();
    g.chests->bmsConfig.FreeChestRangeWeights = 100;
    // The roll uses the kinds already built, so the new weight has no effect until they are
    // rebuilt.
    g.chests->InitChestData();
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(g.chests->TriggerRandomChest({1, 2})) << "every draw is at most 100";

    // A weight of 0 would not be enough: draw 0 does not exceed a sum of 0 and would still give a
    // chest. With -1 and 0 both running sums are -1, below every draw.
    g.chests->bmsConfig.FreeChestRangeWeights = -1;
    g.chests->bmsConfig.ChestRangeWeights = 0;
    g.chests->InitChestData();
    for (int i = 0; i < 50; ++i)
        ASSERT_FALSE(g.chests->TriggerRandomChest({1, 2})) << "no running sum reaches a draw";
}
