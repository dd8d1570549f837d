// Gathering, attacking, the cool-downs, walking, facing and the animation states of the player.
#include <gtest/gtest.h>

#include "engine/render/ParticleEmitter.h"
#include "player/PlayerTestKit.h"
#include "save/UserDataServices.h"
#include "world/BaseAnimal.h"
#include "world/WorldResources.h"

using namespace player_test;
using engine::SceneObject;
using engine::Vec2;

namespace {

/// A wild animal that counts its hits and is caught when its hit points run out.
class TargetAnimal : public BaseAnimal {
  public:
    void OnHit(float damage, SceneObject* injurer) override {
        ++hits;
        lastInjurer = injurer;
        hp -= damage;
        // Clearing actionEnable is how this double says it has been caught. The hit that brings hp
        // to exactly 0 already counts.
        if (hp <= 0) actionEnable = false;
    }
    int hits = 0;
    float hp = 3;
    SceneObject* lastInjurer = nullptr;
};

// Tests call Start before anything else, because the helpers hand their new objects to g.player.
// Contacts are reported by direct calls to TargetContactBegan and TargetContactEnded, so a target
// stays touched until the test itself ends the contact.
class PlayerAction : public ::testing::Test {
  protected:
    /// `tutorialDone`: the save record says the tutorial is over (gathering analytics are sent).
    void Start(bool tutorialDone) {
        // The record has to be in the store before g.Start brings up UserDataServices. With no
        // record the player counts as still in the tutorial.
        if (tutorialDone) g.game->store.Set(UserDataServices::kSaveKey, R"({"guideComplete":true})");
        g.Start({Make<UserDataServices>()});
        ASSERT_TRUE(g.loaded);
        g.bus.Take();
    }
    /// A tree touching the player, with `endurance` strikes left, that drops item `itemID`.
    WorldResources& Tree(int endurance, int itemID) {
        SceneObject& o = g.Thing("Tree", {40, 40}, Player::kResourceLayer);
        auto& r = o.AddComponent<WorldResources>();
        r.curEndurance = endurance;
        r.itemConfig.ID = itemID;
        // The endurance and the item are set before the contact is reported, so the player never
        // meets a half-prepared tree.
        g.player->TargetContactBegan(o);
        return r;
    }
    // The animal touched last becomes attackTarget, so the order in which a test calls this
    // decides which one is struck first.
    TargetAnimal& Animal(const char* name, int id, float hp) {
        SceneObject& o = g.Thing(name, {40, 40}, Player::kAnimalLayer);
        auto& a = o.AddComponent<TargetAnimal>();
        a.animalID = id;
        a.hp = hp;
        g.player->TargetContactBegan(o);
        return a;
    }
    // Converts seconds to frames at 60 a second. The added half rounds to the nearest frame, so a
    // float product that lands just under a whole number does not lose one: 0.55 s gives 33
    // frames.
    void Seconds(float s) { g.Frames(static_cast<int>(s * 60.f + 0.5f)); }

    PlayerGame g;
};

TEST_F(PlayerAction, AStrikeDuringTheCoolDownDoesNothingAndEveryStrikeStartsIt) {
    Start(true);
    WorldResources& tree = Tree(3, 1);
    g.player->CollectResources();
    EXPECT_EQ(tree.curEndurance, 2);
    EXPECT_FALSE(g.player->canAction);
    EXPECT_FLOAT_EQ(g.player->actionCD, 1.f);
    EXPECT_EQ(g.Anim(), "take") << "a strike that does not fell still plays the strike";

    Seconds(0.5f);
    g.player->CollectResources();
    EXPECT_EQ(tree.curEndurance, 2) << "still cooling down";

    // The two waits add up to 30 + 33 = 63 frames, just past the cool-down of 1 s. Only 0.55 s
    // have passed since the refused strike, so this also shows that a refused strike does not
    // start the wait again.
    Seconds(0.55f);
    EXPECT_TRUE(g.player->canAction);
    EXPECT_EQ(g.player->actionCD, 0.f);
    g.player->CollectResources();
    EXPECT_EQ(tree.curEndurance, 1);
    EXPECT_TRUE(g.analytics.events.empty()) << "no event before the felling";
}

// Calls ActionCoolDown directly, with no strike and no target. The checks fall at 27 and 33
// frames, on either side of the 30 frames that 0.5 s takes.
TEST_F(PlayerAction, ACoolDownRunsOutAfterActionIntervalWhateverStartedIt) {
    Start(true);
    g.player->actionInterval = 0.5f;
    g.player->ActionCoolDown();
    EXPECT_FALSE(g.player->canAction);
    Seconds(0.45f);
    EXPECT_FALSE(g.player->canAction);
    Seconds(0.1f);
    EXPECT_TRUE(g.player->canAction);
}

// Each row: whether the tutorial is over, the item the felled resource dropped, the events sent.
struct FellingCase {
    // Becomes the suffix of the generated test name, so it must be unique among the rows and hold
    // no spaces or punctuation.
    const char* name;
    bool tutorialDone;
    int itemID;
    std::vector<std::string> events;
};

// Joins the fixture's helpers with the row parameter, so a row can use Start and Tree like the
// plain tests do.
class PlayerFelling : public PlayerAction, public ::testing::WithParamInterface<FellingCase> {};

TEST_P(PlayerFelling, AFellingStrikeReportsWoodAndStoneOutsideTheTutorialOnly) {
    const FellingCase& c = GetParam();
    Start(c.tutorialDone);
    // One strike left, so the single CollectResources call below is the felling one.
    WorldResources& tree = Tree(1, c.itemID);
    g.player->CollectResources();
    EXPECT_FALSE(tree.Owner().ActiveSelf()) << "felled";
    EXPECT_EQ(g.analytics.events, c.events);
    EXPECT_FALSE(g.player->canAction) << "a felling starts the cool-down too";
}

// The last row drops the same item as the first and differs only in the tutorial flag, which pins
// the missing event on the tutorial. The third row shows that an item other than 1 and 2 sends
// nothing even with the tutorial over.
INSTANTIATE_TEST_SUITE_P(Cases, PlayerFelling,
                         ::testing::Values(FellingCase{"Wood", true, 1, {"Tree_Get"}},
                                           FellingCase{"Stone", true, 2, {"Stone_Get"}},
                                           FellingCase{"OtherItem", true, 1001, {}},
                                           FellingCase{"DuringTheTutorial", false, 1, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerAction, TheFelledTreeLeavesTheListsOnceItsContactEnds) {
    Start(true);
    WorldResources& tree = Tree(1, 1);
    g.player->CollectResources();
    EXPECT_EQ(g.player->resourcesTarget.Get(), &tree.Owner()) << "the contact has not ended yet";
    g.player->TargetContactEnded(tree.Owner());
    EXPECT_EQ(g.player->resourcesTarget.Get(), nullptr);
    // The felling strike began a cool-down. Lifting it by hand makes sure the next call is turned
    // away for lack of a target, and canAction staying true then shows that an empty strike starts
    // no cool-down.
    g.player->canAction = true;
    g.player->CollectResources();  // nothing to strike
    EXPECT_TRUE(g.player->canAction);
}

// The first frame strikes at once. After 55 frames the tree is unchanged, by 67 the second strike
// has landed, and by 130 the third has felled it, which fits one strike a second.
TEST_F(PlayerAction, AutomaticGatheringStrikesEachTimeTheCoolDownAllowsAndSendsNothing) {
    Start(true);
    g.player->autoCollectResource = true;
    WorldResources& tree = Tree(3, 1);
    g.Frames(1);
    EXPECT_EQ(tree.curEndurance, 2);
    EXPECT_EQ(g.Anim(), "take");
    Seconds(0.9f);
    EXPECT_EQ(tree.curEndurance, 2);
    Seconds(0.2f);
    EXPECT_EQ(tree.curEndurance, 1);
    Seconds(1.05f);
    EXPECT_FALSE(tree.Owner().ActiveSelf());
    EXPECT_TRUE(g.analytics.events.empty()) << "automatic strikes send no gathering event";
}

TEST_F(PlayerAction, TheStrikeClipGoesBackToRestOrWalkWhenItEnds) {
    Start(true);
    Tree(5, 1);
    g.player->CollectResources();
    Seconds(0.6f);
    EXPECT_EQ(g.Anim(), "idle");
    g.player->PlayerMove({1, 0});
    // Only 0.6 s of the 1 s cool-down have passed, so without this the second strike would be
    // refused and its clip would not play.
    g.player->canAction = true;
    g.player->CollectResources();
    EXPECT_EQ(g.Anim(), "take");
    Seconds(0.6f);
    EXPECT_EQ(g.Anim(), "move");
}

TEST_F(PlayerAction, AttackingWithinTheIntervalDoesNothingAndACatchRetargetsAndReports) {
    Start(true);
    g.player->attackInterval = 0.5f;
    TargetAnimal& rabbit = Animal("Rabbit", 1101, 2);
    TargetAnimal& boar = Animal("Boar", 1102, 3);
    EXPECT_EQ(g.player->attackTarget.Get(), &boar.Owner());
    g.player->AttackAction();
    EXPECT_EQ(boar.hits, 1);
    EXPECT_EQ(boar.lastInjurer, &g.player->Owner()) << "the player is the injurer it flees from";
    EXPECT_EQ(g.Anim(), "attack");
    g.player->AttackAction();
    EXPECT_EQ(boar.hits, 1) << "within the interval";
    // Waits 33 frames, a little more than the 30 of attackInterval, so the next attack is
    // accepted.
    Seconds(0.55f);
    g.player->AttackAction();
    Seconds(0.55f);
    g.player->AttackAction();
    EXPECT_EQ(boar.hits, 3);
    // The one event comes from the catch, since the earlier hits add none. Its id is the boar's,
    // and the word Rabbit in it does not come from the struck object, which is named Boar.
    EXPECT_EQ(g.analytics.events, std::vector<std::string>{"Click_Rabbit_1102"});
    EXPECT_EQ(g.player->attackTarget.Get(), &boar.Owner())
        << "the caught animal stays listed until its contact ends";
    g.player->TargetContactEnded(boar.Owner());
    EXPECT_EQ(g.player->attackTarget.Get(), &rabbit.Owner());
    EXPECT_EQ(rabbit.hits, 0);
}

TEST_F(PlayerAction, AttackingWithNoAnimalInContactDoesNothing) {
    Start(true);
    g.player->attackInterval = 0.5f;
    g.player->AttackAction();
    // An attack without a target must not start the interval, or the first real attack after it
    // would be delayed.
    EXPECT_EQ(g.player->attackCD, 0.f);
    EXPECT_EQ(g.Anim(), "idle");
}

// ---- walking ---------------------------------------------------------------------------------

TEST_F(PlayerAction, AMoveOfZeroStillSetsStateOneAndOnlyStopReturnsItToZero) {
    Start(true);
    EXPECT_EQ(g.State(), 0);
    g.player->PlayerMove({0, 0});
    EXPECT_EQ(g.State(), 1);
    EXPECT_EQ(g.Anim(), "move");
    // A repeated zero move keeps the state at 1, so the state follows the calls and not the length
    // of the vector.
    g.player->PlayerMove({0, 0});
    EXPECT_EQ(g.State(), 1);
    g.player->PlayerStop();
    EXPECT_EQ(g.State(), 0);
    EXPECT_EQ(g.Anim(), "idle");
}

TEST_F(PlayerAction, MovingSetsTheVelocityFacingAndDustAndStoppingEndsTheDust) {
    Start(true);
    auto* dust = g.player->moveEffect.Get();
    ASSERT_NE(dust, nullptr);
    g.player->PlayerMove({-1, 0});
    EXPECT_EQ(g.player->rb->Velocity(), (Vec2{-4, 0})) << "moveSpeed of the template: 4 units a second";
    EXPECT_LT(g.player->spriteRoot->transform().LocalScale().x, 0) << "facing left";
    EXPECT_TRUE(dust->IsPlaying());
    EXPECT_EQ(g.player->GetDirection(), (Vec2{-1, 0}));

    // Facing depends on the horizontal part alone. With x at 0 there is no new side to choose, so
    // the earlier left facing has to survive.
    g.player->PlayerMove({0, 1});
    EXPECT_LT(g.player->spriteRoot->transform().LocalScale().x, 0) << "straight up keeps the facing";
    g.player->PlayerMove({0, 0});
    g.player->PlayerStop();
    EXPECT_FALSE(dust->IsPlaying());
    // The last real move was straight up, yet the direction is left: once the player stands,
    // GetDirection answers from the facing and not from the last move.
    EXPECT_EQ(g.player->GetDirection(), (Vec2{-1, 0})) << "standing: the facing";

    const Vec2 start = g.Position();
    g.player->PlayerMove({1, 0});
    g.Frames(30);
    // 30 frames are 0.5 s, and 0.5 times 4 is 2 units. One frame covers about 0.07 units, so the
    // tolerance lets the count be off by one frame.
    EXPECT_NEAR(g.Position().x - start.x, 2.f, 0.1f) << "half a second at 4 units a second";
    EXPECT_GT(g.player->spriteRoot->transform().LocalScale().x, 0);
}

TEST_F(PlayerAction, BesideATreeThePlayerKeepsFacingItWhileWalkingAway) {
    Start(true);
    // Placed relative to the player, unlike the trees from the Tree helper, because the side it
    // stands on decides the facing here.
    SceneObject& tree = g.Thing("Tree", g.Position() + Vec2{0.5f, 0.2f}, Player::kResourceLayer);
    g.player->TargetContactBegan(tree);
    // The walk goes left while the tree is on the right, so the two rules disagree and the check
    // shows that the touched tree wins.
    g.player->PlayerMove({-1, 0});
    EXPECT_GT(g.player->spriteRoot->transform().LocalScale().x, 0) << "faces the tree on the right";
}

TEST_F(PlayerAction, WhileFishingTheJoystickNeitherMovesNorStopsThePlayer) {
    Start(true);
    g.player->isFishing = true;
    g.player->PlayerMove({1, 0});
    EXPECT_EQ(g.player->rb->Velocity(), (Vec2{0, 0}));
    EXPECT_EQ(g.State(), 0);
    // Fishing is switched off just long enough to start a walk. The stop that follows is then
    // ignored, which leaves the state at 1 instead of 0.
    g.player->isFishing = false;
    g.player->PlayerMove({1, 0});
    g.player->isFishing = true;
    g.player->PlayerStop();
    EXPECT_EQ(g.State(), 1);
}

}  // namespace
