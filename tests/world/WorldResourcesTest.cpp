// Trees and stones: start, strikes with their clips, the felling roll and its spill, the return
// to the pool, the hand-placed groups.
#include <gtest/gtest.h>

#include "engine/render/ClipPlayer.h"
#include "world/AutoInitResource.h"
#include "world/DropItem.h"
#include "world/WorldResources.h"
#include "world/WorldTestKit.h"

using world_test::WorldGame;

namespace {

class WorldResourcesTest : public ::testing::Test {
  protected:
    // The tables are replaced before Launch so that start-up loads these small ones. With known
    // endurance and certain drops, the tests can compare exact numbers instead of ranges.
    void SetUp() override {
        // Oak (kind 1) lasts 3 strikes and always drops 2 wood; a one-entry table is a sure roll.
        w.WriteTable("Store_ResourceConfig",
                     R"([{"ID": 1, "Type": 1, "LanguageID": 70001, "Endurance": 3, "Drop": 1},)"
                     R"( {"ID": 2, "Type": 1, "LanguageID": 70002, "Endurance": 120, "Drop": 1}])");
        w.WriteTable(
            "Store_DropConfig",
            R"([{"ID": 1, "DropItem": [1], "DropWeight": [10], "DropCount": [2], "TotaleWeight": 0},)"
            R"( {"ID": 9, "DropItem": [5], "DropWeight": [10], "DropCount": [4], "TotaleWeight": 0}])");
        w.WriteTable(
            "Store_ItemConfig",
            R"([{"ID": 1, "ItemType": 1, "SpriteIndex": "1"}, {"ID": 5, "ItemType": 0, "Stacked": 1, "SpriteIndex": "1001"}])");
        w.Launch();
    }
    // Takes a tree from the pool at the given place. Callers get a reference to a pooled object,
    // which stays the same object after felling and may be handed out again.
    WorldResources& Tree(engine::Vec2 at) {
        WorldResources* tree = w.pools->GetWorldResource_Tree(at);
        EXPECT_NE(tree, nullptr);
        return *tree;
    }
    // Returns the active drops under the pool's owner; drops waiting in the pool for reuse are
    // inactive and not counted.
    std::vector<DropItem*> Drops() const {
        return WorldGame::Active<DropItem>(w.pools->dropItemPool->Owner());
    }
    WorldGame w;
};

}  // namespace

TEST_F(WorldResourcesTest, EnduranceThreeFallsAtTheThirdStrikeAfterTwoCollectClips) {
    WorldResources& tree = Tree({4.5f, 4.5f});
    engine::ClipPlayer* clips = tree.anim.Get();
    ASSERT_NE(clips, nullptr);
    EXPECT_EQ(tree.transform().Position(), engine::Vec3(4.5f, 4.5f, 0));
    EXPECT_EQ(tree.curEndurance, 3);
    EXPECT_TRUE(clips->IsPlaying(WorldResources::kAppearClip));
    // Lets the appear clip run out, so that the clip seen after the first strike was started by
    // that strike.
    w.Seconds(1);

    std::vector<bool> results;
    for (int strike = 0; strike < 3; ++strike) {
        // Strength 1 against endurance 3: the calls leave 2, 1 and 0. OnCollect returns true just
        // for the strike that fells the tree.
        results.push_back(tree.OnCollect(1, nullptr, false));
        if (strike < 2) {
            EXPECT_TRUE(clips->IsPlaying(WorldResources::kCollectClip)) << "strike " << strike;
            // The collect clip has to end by itself within a second; otherwise the next check
            // could not tell a new clip from the old one.
            w.Seconds(1);
            EXPECT_FALSE(clips->IsPlaying());
        }
    }
    EXPECT_EQ(results, (std::vector<bool>{false, false, true}));
    // The felled tree is switched off within the same call, with no time passing, which is why the
    // loop skips the clip checks on the last strike.
    EXPECT_FALSE(tree.Owner().ActiveSelf());
    EXPECT_EQ(tree.curEndurance, 0);
    // Back in its pool, and the tutorial's tree step is done.
    ASSERT_EQ(w.pools->treeWorldResourcePools[0]->things.size(), 1u);
    EXPECT_EQ(w.pools->treeWorldResourcePools[0]->things.front().Get(), &tree.Owner());
    EXPECT_EQ(w.user->GetGuideStep(), 4);
}

TEST_F(WorldResourcesTest, FellingRollsAgainAndSpillsThatRollOneUnitPerDrop) {
    WorldResources& tree = Tree({2.5f, 2.5f});
    EXPECT_EQ(tree.itemConfig.ID, 1);
    EXPECT_EQ(tree.dropCount, 2);
    // The table changes after the start: what falls follows the felling roll.
    tree.dropConfig = w.items->GetDropConfig(9);
    // A strike of 5 exceeds the endurance of 3 and fells the tree in one go.
    EXPECT_TRUE(tree.OnCollect(5, nullptr, false));
    EXPECT_EQ(tree.GetItemConfig().ID, 5);
    const std::vector<DropItem*> drops = Drops();
    ASSERT_EQ(drops.size(), 4u);
    for (DropItem* d : drops) {
        EXPECT_EQ(d->itemConfig.ID, 5);
        EXPECT_EQ(d->carryCount, 1);
        EXPECT_FALSE(d->isPickUp);
        // Without a target the drops come to life at the tree's own position and are not yet being
        // picked up.
        EXPECT_NEAR(engine::Vec2::Distance(d->transform().Position2D(), {2.5f, 2.5f}), 0, 1e-4);
    }
}

TEST_F(WorldResourcesTest, StrikeTowardAFixedTargetSendsTheDropsThere) {
    engine::SceneObject& player = w.Player({0, 0});
    WorldResources& tree = Tree({2.5f, 2.5f});
    // The player is passed as a fixed target, so both drops get it at creation and do not wait for
    // someone to come near.
    EXPECT_TRUE(tree.OnCollect(99, &player, true));
    const std::vector<DropItem*> drops = Drops();
    ASSERT_EQ(drops.size(), 2u);
    for (DropItem* d : drops) {
        EXPECT_EQ(d->pickUpTarget.Get(), &player);
        EXPECT_TRUE(d->fixedTarget);
    }
    // Gives the drops time to reach the player. The wood total then matches the roll: two drops of
    // one unit each.
    w.Seconds(2);
    EXPECT_EQ(w.user->GetUserResources(UserResourcesType::Wood), 2);
}

TEST_F(WorldResourcesTest, ReusedTreeStartsAgainWithFullEndurance) {
    WorldResources& first = Tree({2.5f, 2.5f});
    // Felling in one strike returns the tree to the pool, so the next request can get the same
    // object back.
    first.OnCollect(3, nullptr, false);
    WorldResources& again = Tree({6.5f, 2.5f});
    EXPECT_EQ(&again, &first);
    EXPECT_TRUE(again.Owner().ActiveSelf());
    // The object came back with endurance 0. Starting it again must restore the full 3 from the
    // table and move it to the new place.
    EXPECT_EQ(again.curEndurance, 3);
    EXPECT_EQ(again.transform().Position2D(), engine::Vec2(6.5f, 2.5f));
}

TEST_F(WorldResourcesTest, RandomPictureIsOneOfTheAlternatives) {
    WorldResources& tree = Tree({2.5f, 2.5f});
    tree.randomSprite = {engine::Sprite("a"), engine::Sprite("b")};
    std::set<std::string> seen;
    // Init picks a picture anew on each call. Forty picks make it practically certain that both
    // alternatives turn up, so the test does not depend on luck.
    for (int i = 0; i < 40; ++i) {
        tree.Init();
        seen.insert(tree.spriteRenderer->sprite.ref);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b"}));
}

// Trees placed by hand under a group do not come from the game's tree pools. The group has its own
// SinglePool, and its children must be started and tied to that pool during launch.
TEST(AutoInitResource, GroupChildrenStartAtTheEndOfStartUpAndJoinTheGroupPool) {
    WorldGame w;
    SinglePool* groupPool = nullptr;
    std::vector<engine::SceneObject*> children;
    w.Launch([&](engine::Scene& scene) {
        auto& group = scene.CreateObject("Group_Oaks");
        groupPool = &group.AddComponent<SinglePool>();
        groupPool->templateKey = "Tree_Oak";
        for (int i = 0; i < 2; ++i) {
            engine::SceneObject* tree = w.loader->Instantiate(scene, "Tree_Oak", &group);
            tree->transform().SetPosition({2.5f + 2 * i, 8.5f, 0});
            children.push_back(tree);
        }
        group.AddComponent<AutoInitResource>();
    });
    ASSERT_EQ(children.size(), 2u);
    for (engine::SceneObject* child : children) {
        // Nothing in the test starts the children directly, so an endurance of 3 shows that the
        // group did it.
        EXPECT_EQ(child->GetComponent<WorldResources>()->curEndurance, 3);
        EXPECT_EQ(child->GetComponent<PoolMember>()->pool.Get(), groupPool);
    }
    // Felling the second child must put it into the group's pool, and the next request to that
    // pool must give back this same object instead of creating a new one.
    children[1]->GetComponent<WorldResources>()->OnCollect(3, nullptr, false);
    ASSERT_EQ(groupPool->things.size(), 1u);
    EXPECT_EQ(groupPool->things.front().Get(), children[1]);
    EXPECT_EQ(groupPool->nextThing(), children[1]);
}
