// Fruit trees (slot arithmetic, growing, shaking, harvest, refill, restore from the map record),
// fishing spots (the catch bands) and hint signs (mark and read state), each on a small map.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "player/Player.h"
#include "player/PlayerManager.h"
#include "support/UserRecordAccess.h"
#include "world/DropItem.h"
#include "world/FishingPoint.h"
#include "world/Fruit.h"
#include "world/Fruiter.h"
#include "world/TipsObject.h"
#include "world/WorldTestKit.h"

using world_test::WorldGame;

namespace {

// What a test asks of one tree: `id` becomes Fruiter::ID, the key of its saved count, `kind` picks
// the row of the fruit table, and `slots` is the number of fruit pictures, which may differ from
// the fruit the row allows.
struct TreeSpec {
    int id;
    int kind;
    int slots;
};

// Kinds: 1 holds 5 and grows one every 60 s; 2 holds 4; 3 has no row. Fishing kind 9 lists the
// tables 131, 132, 133 (items 1201, 1202, 1203), kind 8 the table 132 alone.
class SideActivityObjectsTest : public ::testing::Test {
  protected:
    // Each test calls this first, since `map` is null until it has run. Tables and saved records
    // go in before Launch, because the trees and signs take up their saved state during start-up.
    // An empty record string leaves its key unset, which gives a fresh game.
    void Start(std::vector<TreeSpec> trees, const std::string& mapRecord = "",
               const std::string& userRecord = "") {
        w.WriteTable("Store_FruiterConfig", R"([{"ID": 1, "DropID": 141, "Count": 5, "Interval": 60},
                                               {"ID": 2, "DropID": 141, "Count": 4, "Interval": 30}])");
        w.WriteTable("Store_FishingConfig",
                     R"([{"ID": 9, "DropID": [131, 132, 133]}, {"ID": 8, "DropID": [132]}])");
        if (!mapRecord.empty()) w.game.store.Set("MapData", mapRecord);
        if (!userRecord.empty()) w.game.store.Set("UserDatas", userRecord);
        w.Launch([this, trees](engine::Scene& scene) { Build(scene, trees); }, true);
        map = w.game.launcher->GetManager<MapManager>();
    }
    // Runs inside Launch and makes the player, the trees asked for, and the same spots and signs
    // for every test. The map manager is given the three parent objects and reaches trees, spots
    // and signs through them.
    void Build(engine::Scene& scene, const std::vector<TreeSpec>& trees) {
        auto& players = scene.CreateObject("PlayerManager", w.managers);
        auto& p = scene.CreateObject("Player");
        p.transform().SetPosition({8, 2, 0});
        players.AddComponent<PlayerManager>().player.Reset(&p.AddComponent<Player>());

        auto& o = scene.CreateObject("MapManager", w.managers);
        MapManager& m = o.AddComponent<MapManager>();
        auto& fruiters = scene.CreateObject("Fruiters");
        for (const TreeSpec& t : trees) {
            auto& tree = scene.CreateObject("Fruiter_" + std::to_string(t.id), &fruiters);
            // Spread by ID so that trees do not overlap: tree 1 stands at x = 5, tree 2 at 8, tree
            // 7 at 23.
            tree.transform().SetPosition({2.f + 3.f * t.id, 4, 0});
            tree.AddComponent<engine::BoxCollider2D>().isTrigger = true;
            Fruiter& f = tree.AddComponent<Fruiter>();
            f.ID = t.id;
            f.fruiterID = t.kind;
            for (int i = 0; i < t.slots; ++i) {
                auto& slot = scene.CreateObject("Slot_" + std::to_string(i), &tree);
                slot.transform().SetPosition({2.f + 3.f * t.id, 5.5f, 0});
                f.items.emplace_back(&slot.AddComponent<engine::SpriteRenderer>());
            }
        }
        m.fruiterRoot.Reset(&fruiters);

        auto& spots = scene.CreateObject("FishingPoints");
        // Kind 7 has no row in the fishing table on purpose; its spot is the one expected to be
        // inert.
        for (int kind : {9, 8, 7}) {
            auto& spot = scene.CreateObject("FishingPoint_" + std::to_string(kind), &spots);
            spot.AddComponent<engine::BoxCollider2D>().isTrigger = true;
            spot.AddComponent<FishingPoint>().pointID = kind;
        }
        m.fishingPointRoot.Reset(&spots);

        auto& signs = scene.CreateObject("Tips");
        for (int id : {4, 5}) {
            auto& sign = scene.CreateObject("Tips_" + std::to_string(id), &signs);
            sign.AddComponent<engine::BoxCollider2D>().isTrigger = true;
            TipsObject& t = sign.AddComponent<TipsObject>();
            t.tipsID = id;
            t.tipsTileLanguage = "40001";
            // Sign 5 names a text that does not exist, for the test of a sign with a missing text;
            // sign 4 is complete.
            t.tipsLanguage = id == 5 ? "no_such_text" : "40002";
            t.guideObject.Reset(&scene.CreateObject("GuideMark", &sign));
        }
        m.tipsRoot.Reset(&signs);
    }
    Fruiter& Tree(int id) { return *map->GetFruiter(id); }
    // Counts slot objects that are active, since a slot without fruit has its object switched off.
    static int Shown(const Fruiter& f) {
        int n = 0;
        for (const auto& s : f.items) n += s->Owner().ActiveSelf() ? 1 : 0;
        return n;
    }
    // Counts the fruit pictures active in the pool. The tests read it right after a shake, without
    // letting time pass, so pictures from earlier shakes are still included.
    int Falling() const {
        return static_cast<int>(WorldGame::Active<Fruit>(w.pools->fruitPool->Owner()).size());
    }
    // A snapshot of the active drops. The objects belong to the pool, so the pointers should be
    // used before time runs on.
    std::vector<DropItem*> Drops() const {
        return WorldGame::Active<DropItem>(w.pools->dropItemPool->Owner());
    }
    FishingPoint& Spot(int kind) {
        return *w.game.scene.Find("FishingPoint_" + std::to_string(kind))->GetComponent<FishingPoint>();
    }
    TipsObject& Sign(int id) {
        return *w.game.scene.Find("Tips_" + std::to_string(id))->GetComponent<TipsObject>();
    }

    // Declared before the world so that it is built first and destroyed last; errors reported
    // during start-up would be lost otherwise.
    engine::LogCapture log;
    WorldGame w;
    MapManager* map = nullptr;
};

}  // namespace

// The share is slots * fruit / count, rounded down: 4 of 5 on 8 slots is 6.4, so 6 show, and 1 of
// 5 is 1.6, so 1 shows. Fruit below zero or above the count is clamped, and a count of 0 shows
// nothing instead of dividing by zero.
TEST(FruiterSlots, VisibleSlotsAreTheFloorOfTheFruitShare) {
    struct Case {
        int fruit, count, slots, shown;
    };
    for (const Case& c : std::vector<Case>{{5, 5, 5, 5},
                                           {3, 5, 5, 3},
                                           {0, 5, 5, 0},
                                           {2, 4, 2, 1},
                                           {3, 4, 2, 1},
                                           {4, 4, 2, 2},
                                           {1, 5, 8, 1},
                                           {4, 5, 8, 6},
                                           {7, 8, 8, 7},
                                           {3, 0, 4, 0},
                                           {-1, 5, 5, 0},
                                           {9, 5, 5, 5}})
        EXPECT_EQ(Fruiter::VisibleSlots(c.fruit, c.count, c.slots), c.shown)
            << c.fruit << " of " << c.count << " on " << c.slots << " slots";
}

TEST_F(SideActivityObjectsTest, FullTreeShakesEmptyHarvestsOnceAndGrowsItsFirstFruitAnIntervalLater) {
    Start({{1, 1, 5}});
    Fruiter& t = Tree(1);
    EXPECT_EQ(t.fruitCount, 5);
    EXPECT_TRUE(t.CanCollect());
    EXPECT_EQ(Shown(t), 5);
    // Every slot got the picture of the kind's drop item.
    EXPECT_NE(t.items[0]->sprite.ref.find("1301"), std::string::npos);

    // Kind 1 has as many slots as fruit, so each shake takes one fruit, hides one slot and sends
    // one picture falling.
    for (int i = 1; i <= 5; ++i) {
        t.OnUpdateShow();
        EXPECT_EQ(t.fruitCount, 5 - i);
        EXPECT_EQ(Shown(t), 5 - i);
        EXPECT_EQ(Falling(), i);
    }
    EXPECT_FALSE(t.CanCollect());
    // A shake of an empty tree takes nothing more.
    t.OnUpdateShow();
    EXPECT_EQ(t.fruitCount, 0);

    // Only a tree shaken empty gives a harvest. It comes as separate drops of one unit each,
    // already bound for the player, so nobody has to walk over them.
    t.OnCollect();
    const auto drops = Drops();
    ASSERT_FALSE(drops.empty());
    for (DropItem* d : drops) {
        EXPECT_EQ(d->itemConfig.ID, 1301);
        EXPECT_EQ(d->carryCount, 1);
        EXPECT_TRUE(d->fixedTarget);
        EXPECT_EQ(d->pickUpTarget.Get(), w.game.scene.Find("Player"));
    }
    // No second harvest from the same shaking.
    t.OnCollect();
    EXPECT_EQ(Drops().size(), drops.size());

    // Growing starts at the harvest with a full interval of 60 s. At 59.5 s there is nothing yet,
    // at 60.5 s the first fruit is there, and another four minutes reach 300.5 s, just past the
    // fifth fruit at 300 s. A full tree stops its timer at 0.
    w.Seconds(59.5);
    EXPECT_EQ(t.fruitCount, 0);
    w.Seconds(1);
    EXPECT_EQ(t.fruitCount, 1);
    EXPECT_EQ(Shown(t), 1);
    w.Seconds(4 * 60);
    EXPECT_EQ(t.fruitCount, 5);
    EXPECT_FLOAT_EQ(t.collectCD, 0);
    EXPECT_TRUE(t.CanCollect());
}

TEST_F(SideActivityObjectsTest, FewerSlotsThanFruitDropAPictureOnlyWhenASlotEmpties) {
    Start({{2, 2, 2}});
    Fruiter& t = Tree(2);
    EXPECT_EQ(Shown(t), 2);
    const std::vector<int> fallingAfter{0, 1, 1, 2};
    for (int i = 0; i < 4; ++i) {
        t.OnUpdateShow();
        EXPECT_EQ(Falling(), fallingAfter[static_cast<size_t>(i)]) << "shake " << i + 1;
    }
    EXPECT_EQ(Shown(t), 0);
}

TEST_F(SideActivityObjectsTest, ShakingDoesNotGrowAndAHarvestNeedsAnEmptyTree) {
    Start({{1, 1, 5}});
    Fruiter& t = Tree(1);
    t.OnUpdateShow();
    t.OnUpdateShow();
    // Two whole intervals pass, yet the count stays at 3: a tree that is being shaken does not
    // grow until it has been emptied and harvested.
    w.Seconds(120);
    EXPECT_EQ(t.fruitCount, 3);
    // Left before the last shake: no harvest for the fruit still on the tree.
    t.OnCollect();
    EXPECT_TRUE(Drops().empty());
    EXPECT_EQ(t.fruitCount, 3);
}

TEST_F(SideActivityObjectsTest, SavedCountsAreRestoredClampedAndGrowFromThere) {
    // Tree 1 is saved with 2 of 5 fruit, tree 2 with 9, above its limit, and tree 3 with -3, below
    // zero. The last two must come back as 5 and 0.
    Start({{1, 1, 5}, {2, 1, 5}, {3, 1, 5}},
          R"({"unlockMapChunks":[0],"mapFruiterDatas":[{"id":1,"fruitCount":2},{"id":2,"fruitCount":9},)"
          R"({"id":3,"fruitCount":-3}]})");
    EXPECT_EQ(Tree(1).fruitCount, 2);
    EXPECT_EQ(Shown(Tree(1)), 2);
    // The record holds no timer, so a tree read back with fruit missing waits a whole interval for
    // its next one.
    EXPECT_FLOAT_EQ(Tree(1).collectCD, 60);
    EXPECT_EQ(Tree(2).fruitCount, 5);
    EXPECT_TRUE(Tree(2).CanCollect());
    EXPECT_EQ(Tree(3).fruitCount, 0);
    EXPECT_EQ(Shown(Tree(3)), 0);
    // A tree read back with fruit missing is growing: no harvest without shaking it empty.
    Tree(3).OnCollect();
    EXPECT_TRUE(Drops().empty());
    // Just past one interval, each growing tree has gained exactly one fruit: 2 becomes 3 and the
    // clamped 0 becomes 1.
    w.Seconds(60.1);
    EXPECT_EQ(Tree(1).fruitCount, 3);
    EXPECT_EQ(Tree(3).fruitCount, 1);
}

TEST_F(SideActivityObjectsTest, ASaveDuringShakingStoresTheCountNow) {
    Start({{1, 1, 5}});
    Tree(1).OnUpdateShow();
    Tree(1).OnUpdateShow();
    w.mapServices->SaveMapDatas();
    // Two shakes leave 3 of 5, and that is what must be written. The search is for literal text,
    // so it also depends on the order of the fields in the record.
    EXPECT_NE(w.game.store.Get("MapData").value_or("").find(R"({"id":1,"fruitCount":3})"), std::string::npos);
}

TEST_F(SideActivityObjectsTest, RefillMakesAnyTreeFullAtOnce) {
    // The saved count of 0 starts the tree off growing and not ready to shake, so the refill has
    // to end a running timer as well as fill the slots.
    Start({{1, 1, 5}}, R"({"unlockMapChunks":[0],"mapFruiterDatas":[{"id":1,"fruitCount":0}]})");
    Fruiter& t = Tree(1);
    EXPECT_FALSE(t.CanCollect());
    t.OnRestore();
    EXPECT_TRUE(t.CanCollect());
    EXPECT_EQ(Shown(t), 5);
    EXPECT_FLOAT_EQ(t.collectCD, 0);
}

TEST_F(SideActivityObjectsTest, TreeWithoutARowIsNamedOnceAndStaysInert) {
    Start({{7, 3, 3}}, R"({"unlockMapChunks":[0],"mapFruiterDatas":[{"id":7,"fruitCount":2}]})");
    // The error must appear exactly once and carry the object name, the ID and the kind, so that
    // the faulty tree can be found in the level.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "'Fruiter_7' (ID 7) has kind 3"), 1);
    Fruiter& t = Tree(7);
    EXPECT_FALSE(t.CanCollect());
    EXPECT_EQ(Shown(t), 0);
    // With its trigger off the player cannot come into reach of the tree. The direct calls below
    // check that its methods do nothing either.
    EXPECT_FALSE(t.Owner().GetComponent<engine::BoxCollider2D>()->Enabled());
    t.OnRestore();
    t.OnUpdateShow();
    t.OnCollect();
    w.Seconds(5);
    EXPECT_FALSE(t.CanCollect());
    EXPECT_TRUE(Drops().empty());
    // The saved count stays as it was for a mended table.
    EXPECT_EQ(t.fruitCount, 2);
}

TEST_F(SideActivityObjectsTest, CatchBandsFollowTheMirroredList) {
    Start({});
    struct Case {
        float progress;
        int item;
    };
    // Mirrored: 131, 132, 133, 132, 131 (items 1201, 1202, 1203, 1202, 1201); bands of 0.2.
    for (const Case& c : std::vector<Case>{{0.1f, 1201},
                                           {0.3f, 1202},
                                           {0.5f, 1203},
                                           {0.7f, 1202},
                                           {0.95f, 1201},
                                           {0.2f, 1201},
                                           {0.f, 1201},
                                           {-0.5f, 1201},
                                           {0.6f, 1203},
                                           {1.f, 1201}}) {
        EXPECT_EQ(Spot(9).OnFished(c.progress).ID, c.item) << "progress " << c.progress;
        EXPECT_GT(Spot(9).dropCount, 0);
    }
    // A single table mirrors to itself: one band covers everything from 0 to 1.
    for (float p : {0.f, 0.33f, 0.5f, 1.f}) EXPECT_EQ(Spot(8).OnFished(p).ID, 1202) << p;
    // Above the last bound the catch is empty and delivers nothing.
    EXPECT_EQ(Spot(9).OnFished(1.5f).ID, 0);
    // The count left by the earlier catches must be cleared too, or the delivery below would hand
    // out fish for an empty catch.
    EXPECT_EQ(Spot(9).dropCount, 0);
    Spot(9).OnDropItem();
    EXPECT_TRUE(Drops().empty());
}

TEST_F(SideActivityObjectsTest, ACatchFliesToThePlayerOneUnitADropAndALaterCatchReplacesIt) {
    Start({});
    FishingPoint& spot = Spot(8);
    spot.OnFished(0.5f);
    spot.OnFished(0.5f);
    // Set by hand to have more than one unit to deliver: three units must arrive as three drops of
    // one each, not as one drop carrying three.
    spot.dropCount = 3;
    spot.OnDropItem();
    const auto drops = Drops();
    ASSERT_EQ(drops.size(), 3u);
    for (DropItem* d : drops) {
        EXPECT_EQ(d->carryCount, 1);
        EXPECT_EQ(d->itemConfig.ID, 1202);
        EXPECT_EQ(d->pickUpTarget.Get(), w.game.scene.Find("Player"));
    }
}

// The fishing bar's button can be reached without a line out (a key held from before, a tap as the
// bar closes): only a cast line lands a catch, once.
TEST_F(SideActivityObjectsTest, ReelingInWithoutHavingCastCatchesNothing) {
    Start({});
    Player& player = *w.game.scene.Find("Player")->GetComponent<Player>();
    // What a catch of kind 8 gave: units on their way and units in the backpack.
    auto caught = [&] {
        // Both places are counted because a drop may reach the backpack within the second that
        // passes; looking at only one of them could miss a catch.
        size_t n = Drops().size();
        for (const UserItemData& slot : UserRecord(*w.user).userItemDatas)
            if (slot.id == 1202) n += static_cast<size_t>(slot.count);
        return n;
    };
    // Set directly, in place of walking the player into the spot's trigger.
    player.fishingTarget.Reset(&Spot(8).Owner());
    player.PlayerStopFishing(0.5f);
    w.Seconds(1);
    EXPECT_EQ(caught(), 0u) << "a reel-in without a cast";
    // A count still at 0 shows that no catch was rolled at all, not merely that none was
    // delivered.
    EXPECT_EQ(Spot(8).dropCount, 0);

    player.PlayerFishing();
    EXPECT_TRUE(player.isFishing);
    player.PlayerStopFishing(0.5f);
    w.Seconds(1);
    EXPECT_FALSE(player.isFishing);
    const size_t landed = caught();
    EXPECT_GT(landed, 0u) << "a cast line lands its catch";
    // The first reel-in ended the fishing, so this call finds no line out, although the target
    // spot is still set.
    player.PlayerStopFishing(0.5f);
    w.Seconds(1);
    EXPECT_EQ(caught(), landed) << "reeling in again after the catch brings nothing more";
}

TEST_F(SideActivityObjectsTest, SpotWithoutARowIsNamedAndInert) {
    Start({});
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "'FishingPoint_7' has kind 7"), 1);
    EXPECT_FALSE(Spot(7).Owner().GetComponent<engine::BoxCollider2D>()->Enabled());
    EXPECT_EQ(Spot(7).OnFished(0.5f).ID, 0);
    // The counter-check: a spot whose kind has a row keeps its trigger, so the one above is off
    // because of its missing row.
    EXPECT_TRUE(Spot(9).Owner().GetComponent<engine::BoxCollider2D>()->Enabled());
}

TEST_F(SideActivityObjectsTest, SignShowsItsMarkUntilReadAndIsRecordedOnce) {
    Start({});
    TipsObject& sign = Sign(4);
    EXPECT_TRUE(sign.guideObject->ActiveSelf());
    sign.Clicked();
    EXPECT_FALSE(sign.guideObject->ActiveSelf());
    // The second click on a sign already read must not add its ID to the record again.
    sign.Clicked();
    EXPECT_EQ(UserRecord(*w.user).tipsLooked, std::vector<int>{4});
    EXPECT_TRUE(w.user->GetTipsIsLooked(4));
}

TEST_F(SideActivityObjectsTest, SignReadBeforeARestartStartsWithoutItsMark) {
    // The map record is left empty; the signs read are part of the user record.
    Start({}, "", R"({"tipsLooked":[4]})");
    EXPECT_FALSE(Sign(4).guideObject->ActiveSelf());
}

TEST_F(SideActivityObjectsTest, SignWithAMissingTextIsNamedAndInert) {
    Start({});
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "'Tips_5' (ID 5) names the text 'no_such_text'"), 1);
    // The mark stays hidden although the sign was never read: it would draw the player to a sign
    // that cannot be opened.
    EXPECT_FALSE(Sign(5).guideObject->ActiveSelf());
    EXPECT_FALSE(Sign(5).Owner().GetComponent<engine::BoxCollider2D>()->Enabled());
}
