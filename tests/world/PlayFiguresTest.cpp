// The first playthrough's figures, counted where each event happens in a small world: a tree
// felled, a stone broken, a fish caught, a tree's harvest shaken and gold earned each add to
// their own figure once, and the attempts that bring nothing add nothing.
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "player/Player.h"
#include "player/PlayerManager.h"
#include "support/UserRecordAccess.h"
#include "world/FishingPoint.h"
#include "world/Fruiter.h"
#include "world/MapManager.h"
#include "world/WorldResources.h"
#include "world/WorldTestKit.h"

using world_test::WorldGame;

namespace {

/// Fruit tree 1 (kind 1: five fruit, a harvest from drop 141 of three or four) and fishing spot 8
/// (drop 132: one fish 1202) beside the player.
class PlayFigures : public ::testing::Test {
  public:
    // Sets the stage in order: both tables are written first, so that start-up finds them, and the
    // scene is built inside Launch. The tree gets no slot renderers, so the tests here follow its
    // fruit count alone and not its pictures.
    void SetUp() override {
        w.WriteTable("Store_FruiterConfig", R"([{"ID": 1, "DropID": 141, "Count": 5, "Interval": 60}])");
        w.WriteTable("Store_FishingConfig", R"([{"ID": 8, "DropID": [132]}])");
        w.Launch([this](engine::Scene& scene) {
            auto& players = scene.CreateObject("PlayerManager", w.managers);
            auto& p = scene.CreateObject("Player");
            p.transform().SetPosition({8, 2, 0});
            players.AddComponent<PlayerManager>().player.Reset(&p.AddComponent<Player>());
            MapManager& m = scene.CreateObject("MapManager", w.managers).AddComponent<MapManager>();
            auto& fruiters = scene.CreateObject("Fruiters");
            auto& tree = scene.CreateObject("Fruiter_1", &fruiters);
            tree.transform().SetPosition({5, 4, 0});
            tree.AddComponent<engine::BoxCollider2D>().isTrigger = true;
            Fruiter& f = tree.AddComponent<Fruiter>();
            f.ID = 1;
            f.fruiterID = 1;
            m.fruiterRoot.Reset(&fruiters);
            auto& spots = scene.CreateObject("FishingPoints");
            auto& spot = scene.CreateObject("FishingPoint_8", &spots);
            spot.AddComponent<engine::BoxCollider2D>().isTrigger = true;
            spot.AddComponent<FishingPoint>().pointID = 8;
            m.fishingPointRoot.Reset(&spots);
            map = &m;
        });
    }
    /// Strikes until it falls, then once more on the fallen one (a strike in the frame it fell).
    static void FellAndStrikeAgain(WorldResources& r) {
        // The limit of 20 strikes keeps the test from hanging on a resource that does not fall.
        // Running out of strikes leaves the object active, which the assertion below reports.
        for (int strike = 0; strike < 20 && r.Owner().ActiveSelf(); ++strike) r.OnCollect(1, nullptr, false);
        // A fatal assertion in a helper leaves only the helper: the extra strike is skipped, but
        // the calling test goes on.
        ASSERT_FALSE(r.Owner().ActiveSelf());
        r.OnCollect(1, nullptr, false);
    }
    // Found by object name and dereferenced unchecked, so the name has to match the one given in
    // SetUp.
    FishingPoint& Spot() { return *w.game.scene.Find("FishingPoint_8")->GetComponent<FishingPoint>(); }

    WorldGame w;
    // Points into the scene held by `w`, set while Launch builds it; not owned here.
    MapManager* map = nullptr;
};

// One row of the table-driven test. `play` receives the fixture as PlayFigures&, and through that
// type the derived test class could not reach protected members, which is why the fixture's
// members are public.
struct FigureCase {
    const char* name;
    std::function<void(PlayFigures&)> play;
    PlaySummary expected;  ///< the figures after `play`; play time and the end untouched
};

// Five ints in a row: a swapped pair still compiles, so keep the order trees, stones, fish, fruit,
// gold. Fields not named here keep their defaults.
PlaySummary Figures(int trees, int stones, int fish, int fruit, int gold) {
    PlaySummary s;
    s.treesFelled = trees;
    s.stonesBroken = stones;
    s.fishCaught = fish;
    s.fruitShaken = fruit;
    s.goldEarned = gold;
    return s;
}

}  // namespace

// The cases share one world and run in the order listed. Only the figures are cleared between
// them; gold and other world state carry over.
TEST_F(PlayFigures, EachEventAddsToItsOwnFigureOnceAndAttemptsWithoutResultAddNothing) {
    const FigureCase cases[] = {
        {"a tree felled, then struck again",
         [](PlayFigures& t) {
             FellAndStrikeAgain(*t.w.pools->GetWorldResource_Tree({3.5f, 3.5f}));
         },
         Figures(1, 0, 0, 0, 0)},
        {"a stone struck short of breaking",
         [](PlayFigures& t) {
             t.w.pools->GetWorldResource_Stone({6.5f, 6.5f})->OnCollect(1, nullptr, false);
         },
         Figures(0, 0, 0, 0, 0)},
        {"a stone broken",
         [](PlayFigures& t) {
             FellAndStrikeAgain(*t.w.pools->GetWorldResource_Stone({6.5f, 6.5f}));
         },
         Figures(0, 1, 0, 0, 0)},
        {"a fish caught (drop 132 lands one)", [](PlayFigures& t) { t.Spot().OnFished(0.5f); },
         Figures(0, 0, 1, 0, 0)},
        {"a catch past every band lands nothing", [](PlayFigures& t) { t.Spot().OnFished(1.5f); },
         Figures(0, 0, 0, 0, 0)},
        {"a harvest asked of a full tree brings nothing",
         [](PlayFigures& t) { t.map->GetFruiter(1)->OnCollect(); }, Figures(0, 0, 0, 0, 0)},
        {"gold gained counts, gold spent does not",
         [](PlayFigures& t) {
             // The closing test ends with 60 gold after a gain of 50, so a new user starts with
             // 10. Here 10 + 25 = 35 covers the 30 spent, leaving 5, and the 1000 cannot be paid.
             // The wood gain shows that other resources stay out of the gold figure.
             t.w.user->UtilityCurvesResources(25, UserResourcesType::Gold);
             t.w.user->UtilityCurvesResources(-30, UserResourcesType::Gold);
             t.w.user->UtilityCurvesResources(-1000, UserResourcesType::Gold);  // refused
             t.w.user->UtilityCurvesResources(8, UserResourcesType::Wood);
         },
         Figures(0, 0, 0, 0, 25)},
    };
    for (const FigureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset the tree felled in the first case would still be counted in the stone
        // cases.
        UserRecord(*w.user).summary = PlaySummary{};
        c.play(*this);
        const PlaySummary& s = w.user->GetPlaySummary();
        EXPECT_EQ(s.treesFelled, c.expected.treesFelled);
        EXPECT_EQ(s.stonesBroken, c.expected.stonesBroken);
        EXPECT_EQ(s.fishCaught, c.expected.fishCaught);
        EXPECT_EQ(s.fruitShaken, c.expected.fruitShaken);
        // No case hands in a task, so this figure is compared with zero and has no place in
        // Figures().
        EXPECT_EQ(s.tasksHandedIn, 0);
        EXPECT_EQ(s.goldEarned, c.expected.goldEarned);
        EXPECT_EQ(s.playSeconds, 0);
    }
}

TEST_F(PlayFigures, AHarvestCountsTheFruitItBringsOnceAndNothingAfterTheEnd) {
    Fruiter& tree = *map->GetFruiter(1);
    // The table gives kind 1 five fruit, so five shakes empty the tree; a harvest is refused while
    // fruit still hangs on it.
    for (int i = 0; i < 5; ++i) tree.OnUpdateShow();
    tree.OnCollect();
    // The drop table may give three or four, so the amount is kept and the second attempt is
    // compared with it rather than with a fixed number.
    const int harvest = w.user->GetPlaySummary().fruitShaken;
    EXPECT_TRUE(harvest == 3 || harvest == 4) << "drop 141 gives three or four: " << harvest;
    tree.OnCollect();
    EXPECT_EQ(w.user->GetPlaySummary().fruitShaken, harvest) << "no second harvest from one shaking";

    // Once the playthrough is finished its figures stand still.
    ASSERT_TRUE(w.user->FinishPlaythrough());
    EXPECT_FALSE(w.user->FinishPlaythrough()) << "it ends once";
    // Nothing was felled, fished or earned before the end in this test, so a single event counted
    // afterwards would show as a figure other than zero.
    FellAndStrikeAgain(*w.pools->GetWorldResource_Tree({3.5f, 3.5f}));
    Spot().OnFished(0.5f);
    w.user->UtilityCurvesResources(50, UserResourcesType::Gold);
    w.user->CountPlaySeconds(60);
    const PlaySummary& s = w.user->GetPlaySummary();
    EXPECT_EQ(s.treesFelled, 0);
    EXPECT_EQ(s.fishCaught, 0);
    EXPECT_EQ(s.goldEarned, 0);
    EXPECT_EQ(s.playSeconds, 0);
    EXPECT_EQ(w.user->GetUserResources(UserResourcesType::Gold), 60) << "the gold itself still comes in";
}
