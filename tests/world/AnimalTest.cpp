// Wandering and wild animals: the standing clock, walks and their length, turning back at
// obstacles, facing, hit points with the bar, fleeing, death with drops toward the attacker and a
// second life from the pool.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/TilemapCollider2D.h"
#include "world/DropItem.h"
#include "world/NeutralAnimal.h"
#include "world/WorldTestKit.h"

using world_test::WorldGame;

namespace {

constexpr int kRabbit = 11;

class AnimalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Rabbits (kind 11) always give 2 of item 1104.
        w.WriteTable(
            "Store_DropConfig",
            R"([{"ID": 121, "DropItem": [1104], "DropWeight": [10], "DropCount": [2], "TotaleWeight": 0}])");
        w.Launch();
    }

    /// A bare animal on layer 15 with a small collider of its own; no body, so nothing but its
    /// rays decides where it walks.
    NeutralAnimal& Animal(engine::Vec2 at, bool ownColliderOnMask = true) {
        auto& o = w.game.scene.CreateObject("Rabbit");
        o.SetLayer(15);
        o.SetTag("NeutralAnimal");
        o.transform().SetPosition(engine::Vec3(at, 0));
        auto& root = w.game.scene.CreateObject("SpriteRoot", &o);
        auto& a = o.AddComponent<NeutralAnimal>();
        a.animalID = kRabbit;
        a.spriteRoot.Reset(&root);
        a.selfTag = "NeutralAnimal";
        // The rays look for obstacles on layer 4 and by default also on the animal's own layer 15.
        // There its own collider counts as a hit, which matters because turning back takes two.
        a.rayLayerMask = engine::LayerBit(4) | (ownColliderOnMask ? engine::LayerBit(15) : 0);
        auto& c = o.AddComponent<engine::CircleCollider2D>();
        c.radius = 0.2f;
        c.isTrigger = true;
        a.Init();
        a.IdleAction();
        return a;
    }
    /// Starts a walk straight along `direction`.
    static void WalkAlong(NeutralAnimal& a, engine::Vec2 direction) {
        // Flee starts the walk; its direction and target are then overwritten, so a change to
        // moveLength must come before this call. From (2, 2) along (0, 1) with a length of 2 the
        // target is (2, 4).
        a.Flee(nullptr);
        a.moveDirection = direction.Normalized();
        a.moveTarget = a.transform().Position2D() + a.moveDirection * a.moveLength;
    }
    engine::SceneObject& Wall(const std::string& name, std::vector<engine::CellPos> cells) {
        engine::TileMap& map = WorldGame::Tiles(w.game.scene, name, cells, 4);
        map.Owner().AddComponent<engine::TilemapCollider2D>();
        return map.Owner();
    }
    engine::SceneObject& Box(const std::string& name, engine::Vec2 at, int layer, bool trigger,
                             const std::string& tag = "Untagged") {
        auto& o = w.game.scene.CreateObject(name);
        o.SetLayer(layer);
        o.SetTag(tag);
        o.transform().SetPosition(engine::Vec3(at, 0));
        auto& b = o.AddComponent<engine::BoxCollider2D>();
        b.size = {1, 3};
        b.isTrigger = trigger;
        return o;
    }
    WorldGame w;
};

}  // namespace

TEST_F(AnimalTest, StandingAnimalChoosesAgainAboutOneSecondAfterStopping) {
    NeutralAnimal& a = Animal({2, 2});
    a.IdleAction();
    EXPECT_FLOAT_EQ(a.actionCD, 2);
    // At about 1/60 s a frame, 57 frames take 0.95 s and leave 1.05 on the clock. Five more take
    // it below one, which is where a new choice is made, not at zero.
    w.Frames(57);
    EXPECT_FALSE(a.isMoving);
    EXPECT_GT(a.actionCD, 1);
    EXPECT_LT(a.actionCD, 1.1f);
    w.Frames(5);
    // Either it walks now, or it chose to stand again for a fresh two seconds.
    EXPECT_TRUE(a.isMoving || a.actionCD > 1.9f);
}

TEST_F(AnimalTest, ZeroWaitingTimeNeverChoosesAgain) {
    NeutralAnimal& a = Animal({2, 2});
    // With no waiting time the clock is zero from the start, and a clock at zero does not lead to
    // a new choice, so the animal keeps standing.
    a.waitingTime = 0;
    a.IdleAction();
    w.Seconds(3);
    EXPECT_FALSE(a.isMoving);
    EXPECT_EQ(a.actionCD, 0);
}

TEST_F(AnimalTest, AboutHalfTheChoicesAreWalksOfTwoUnits) {
    NeutralAnimal& a = Animal({2, 2});
    int walks = 0;
    constexpr int kChoices = 2000;
    for (int i = 0; i < kChoices; ++i) {
        // Choices are made back to back without a frame between them, so the animal stays at (2,
        // 2) and each walk's target can be measured from there.
        a.GetAction();
        if (!a.isMoving) {
            EXPECT_FLOAT_EQ(a.actionCD, a.waitingTime);
            continue;
        }
        ++walks;
        EXPECT_EQ(a.actionCD, 0);
        EXPECT_NEAR(a.moveDirection.Length(), 1, 1e-4);
        EXPECT_NEAR(engine::Vec2::Distance(a.moveTarget, {2, 2}), 2, 1e-4);
    }
    // The count may lie between 900 and 1100. For an even chance the standard deviation over 2000
    // choices is about 22, so chance alone hardly ever fails this.
    EXPECT_NEAR(walks, kChoices / 2, kChoices / 20);
}

TEST_F(AnimalTest, WalkOfTwoUnitsAtOneUnitASecondEndsAtItsTarget) {
    NeutralAnimal& a = Animal({2, 2});
    WalkAlong(a, {0, 1});
    w.Seconds(1.0);
    EXPECT_TRUE(a.isMoving);
    w.Seconds(1.0);
    EXPECT_FALSE(a.isMoving);
    EXPECT_NEAR(a.transform().Position().y, 4, 0.12);
    EXPECT_GT(a.actionCD, 1.5f);  // standing again, counting down from waitingTime
}

TEST_F(AnimalTest, WallTurnsTheWalkBackWithinOneUnitAndItEndsOneUnitBehind) {
    Wall("Wall", {{5, 0}, {5, 1}, {5, 2}, {5, 3}});
    NeutralAnimal& a = Animal({2.5f, 1.5f});
    a.moveLength = 10;
    WalkAlong(a, {1, 0});
    float furthest = 0;
    while (a.isMoving && a.moveDuration < 6) {
        w.Frames(1);
        furthest = std::max(furthest, a.transform().Position().x);
    }
    EXPECT_FALSE(a.isMoving);
    EXPECT_GE(furthest, 3.95f);
    EXPECT_LE(furthest, 4.05f);
    // The turn comes at about x 4, one unit before the wall's face at 5, and the walk then goes
    // one unit back, so it ends near 3.
    EXPECT_NEAR(a.transform().Position().x, furthest - 1, 0.12);
    EXPECT_LT(a.moveDirection.x, 0);
}

TEST_F(AnimalTest, TurnBackNeedsTwoHitsOnTheRay) {
    struct Case {
        const char* name;
        bool ownColliderOnMask;
        bool secondWall;
        bool turns;
    };
    const std::vector<Case> cases{
        {"own collider on the mask, one wall", true, false, true},
        {"own collider off the mask, one wall", false, false, false},
        {"own collider off the mask, two walls", false, true, true},
    };
    float y = 1.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int row = static_cast<int>(y);
        Wall(std::string("Wall_") + c.name, {{8, row}});
        // Two walls on the same cell give the ray two colliders, which replaces the hit that the
        // animal's own collider would supply.
        if (c.secondWall) Wall(std::string("Wall2_") + c.name, {{8, row}});
        NeutralAnimal& a = Animal({5.5f, y}, c.ownColliderOnMask);
        a.moveLength = 6;
        a.maxMoveTime = 4;
        WalkAlong(a, {1, 0});
        bool turned = false;
        while (a.isMoving) {
            w.Frames(1);
            turned = turned || a.moveDirection.x < 0;
        }
        EXPECT_EQ(turned, c.turns);
        // Moving up three units gives rows 1, 4 and 7, so a walk does not run into the wall of an
        // earlier case.
        y += 3;
    }
}

TEST_F(AnimalTest, SameKindAndTriggersDoNotTurnAnAnimalBack) {
    Wall("Back", {{0, 0}});  // keeps the ray's second hit possible only through what is ahead
    // Solid and on the ray's mask, so only its tag, the same as selfTag, keeps it from turning the
    // animal.
    Box("OtherRabbit", {4.5f, 1.5f}, 15, false, "NeutralAnimal");
    // On the obstacle layer and without the animal's tag, so only being a trigger lets it be
    // ignored.
    Box("Trigger", {4.5f, 5.5f}, 4, true);
    NeutralAnimal& a = Animal({2.5f, 1.5f});
    NeutralAnimal& b = Animal({2.5f, 5.5f});
    for (NeutralAnimal* animal : {&a, &b}) {
        animal->moveLength = 4;
        WalkAlong(*animal, {1, 0});
    }
    bool turned = false;
    for (int i = 0; i < 300 && (a.isMoving || b.isMoving); ++i) {
        w.Frames(1);
        turned = turned || a.moveDirection.x < 0 || b.moveDirection.x < 0;
    }
    EXPECT_FALSE(turned);
    EXPECT_NEAR(a.transform().Position().x, 6.5f, 0.12);
    EXPECT_NEAR(b.transform().Position().x, 6.5f, 0.12);
}

TEST_F(AnimalTest, WalkingLeftMirrorsThePictureAndUpKeepsTheFacing) {
    NeutralAnimal& a = Animal({5, 5});
    engine::SceneObject& root = *a.spriteRoot.Get();
    // A scale other than one shows that turning changes only the sign of x and keeps the size.
    root.transform().SetLocalScale({0.8f, 0.8f, 1});
    WalkAlong(a, {-1, 0});
    w.Frames(2);
    EXPECT_FLOAT_EQ(root.transform().LocalScale().x, -0.8f);
    EXPECT_FLOAT_EQ(root.transform().LocalScale().y, 0.8f);
    WalkAlong(a, {0, 1});
    w.Frames(2);
    EXPECT_FLOAT_EQ(root.transform().LocalScale().x, -0.8f);
    WalkAlong(a, {1, -1});
    w.Frames(2);
    EXPECT_FLOAT_EQ(root.transform().LocalScale().x, 0.8f);
}

// ---- wild animals from the pool -----------------------------------------------------------------

namespace {

class WildAnimalTest : public AnimalTest {
  protected:
    // An object fresh from the pool needs Init and a used one OnReset; choosing by isInited lets a
    // test call this again after a death. The position is set before either runs.
    NeutralAnimal& Rabbit(engine::Vec2 at) {
        SinglePool* pool = w.pools->neutralAnimalPools[0].Get();
        engine::SceneObject* o = pool->nextThing();
        o->transform().SetPosition(engine::Vec3(at, 0));
        NeutralAnimal* a = o->GetComponent<NeutralAnimal>();
        if (a->isInited)
            a->OnReset();
        else
            a->Init();
        return *a;
    }
};

}  // namespace

TEST_F(WildAnimalTest, ThreeHitsShowTheBarShrinkingFleeAndThenDropTowardTheAttacker) {
    engine::SceneObject& player = w.Player({1, 5});
    NeutralAnimal& a = Rabbit({3, 5});
    ASSERT_FLOAT_EQ(a.maxHP, 3);
    ASSERT_NE(a.HPRoot.Get(), nullptr);
    EXPECT_FALSE(a.HPRoot->ActiveSelf());
    const float width = a.HPStartWidth;
    ASSERT_GT(width, 0);

    for (int hit = 1; hit <= 2; ++hit) {
        SCOPED_TRACE("hit " + std::to_string(hit));
        a.OnHit(1, &player);
        const float f = (3.f - hit) / 3.f;
        EXPECT_TRUE(a.HPRoot->ActiveSelf());
        EXPECT_NEAR(a.HPSprite->size.x, f * width, 1e-4);
        // The bar shrinks around its centre, so it is shifted by half the lost width to keep its
        // left edge in place. With a full width of 3, the first hit leaves a width of 2 centred at
        // -0.5, and the left edge stays at -1.5.
        EXPECT_NEAR(a.HPSprite->transform().LocalPosition().x, f * width * 0.5f - width * 0.5f, 1e-4);
        EXPECT_TRUE(a.isMoving);
        EXPECT_GT(a.moveDirection.x, 0.99f);  // straight away from the player on its left
        EXPECT_TRUE(a.actionEnable);
    }
    // The third hit takes the last hit point. The animal is switched off, not destroyed, so it can
    // still be read here.
    a.OnHit(1, &player);
    EXPECT_FALSE(a.actionEnable);
    EXPECT_FALSE(a.Owner().ActiveSelf());
    const std::vector<DropItem*> drops = WorldGame::Active<DropItem>(w.pools->dropItemPool->Owner());
    // The drop count of 2 becomes two objects carrying 1 each, not one carrying 2.
    ASSERT_EQ(drops.size(), 2u);
    for (DropItem* d : drops) {
        EXPECT_EQ(d->itemConfig.ID, 1104);
        EXPECT_EQ(d->carryCount, 1);
        EXPECT_EQ(d->pickUpTarget.Get(), &player);
        EXPECT_FALSE(d->fixedTarget);
    }
}

TEST_F(WildAnimalTest, BarHidesFiveSecondsAfterTheLastHit) {
    engine::SceneObject& player = w.Player({0, 0});
    NeutralAnimal& a = Rabbit({6, 6});
    a.OnHit(1, &player);
    w.Seconds(3);
    // This hit, at 3 s, restarts the five seconds: the bar is still up at 7.9 s, though the first
    // hit alone would have hidden it at 5, and is gone at 8.1 s.
    a.OnHit(1, &player);
    w.Seconds(4.9);
    EXPECT_TRUE(a.HPRoot->ActiveSelf());
    w.Seconds(0.2);
    EXPECT_FALSE(a.HPRoot->ActiveSelf());
}

TEST_F(WildAnimalTest, SecondLifeStartsWholeWithTheFirstLifesDrop) {
    engine::SceneObject& player = w.Player({0, 0});
    NeutralAnimal& a = Rabbit({6, 6});
    // Copied before the death, since the second life uses the same object and a later read would
    // compare it with itself.
    const int dropID = a.dropItemConfig.ID;
    const int dropCount = a.dropCount;
    for (int i = 0; i < 3; ++i) a.OnHit(1, &player);
    ASSERT_FALSE(a.Owner().ActiveSelf());
    NeutralAnimal& again = Rabbit({8, 8});
    // The pool hands back the object that just died, so Rabbit took the OnReset path and the
    // checks below hold for what that leaves.
    EXPECT_EQ(&again, &a);
    EXPECT_TRUE(again.actionEnable);
    EXPECT_FLOAT_EQ(again.currentHP, again.maxHP);
    EXPECT_FALSE(again.HPRoot->ActiveSelf());
    EXPECT_EQ(again.dropItemConfig.ID, dropID);
    EXPECT_EQ(again.dropCount, dropCount);
}
