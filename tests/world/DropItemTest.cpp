// Flying drops: the pop-out and wait, the flight at recycleSpeed and the arrival within 0.5, the
// pickers (player, drone, shop), the fixed picker and the let-go on a full backpack.
#include <gtest/gtest.h>

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "world/DropItem.h"
#include "world/WorldTestKit.h"

using world_test::GoodsLog;
using world_test::WorldGame;

namespace {

class DropItemTest : public ::testing::Test {
  protected:
    void SetUp() override { w.Launch(); }

    /// A drop of `count` units of `itemID` at `at` that does not pop out, so its way is known.
    DropItem& Drop(int itemID, engine::Vec2 at, int count = 1) {
        engine::SceneObject* o = w.pools->dropItemPool->nextThing();
        DropItem* d = o->GetComponent<DropItem>();
        d->popupDistance = 0;
        d->Init(w.Item(itemID), at, count);
        return *d;
    }
    /// Frames until the drop ends (at most `limit`); the number of frames run.
    int FramesUntilEnded(DropItem& d, int limit = 600) {
        int n = 0;
        while (d.Owner().ActiveSelf() && n < limit) {
            w.Frames(1);
            ++n;
        }
        return n;
    }
    int Held(int id) const {
        int n = 0;
        for (const UserItemData& slot : w.user->GetUserItemDatas())
            if (slot.id == id) n += slot.count;
        return n;
    }
    WorldGame w;
};

/// Counts the contacts that begin and end on its object.
struct ContactLog : engine::Component {
    int began = 0, ended = 0;
    void ContactBegan(engine::Collider&) override { ++began; }
    void ContactEnded(engine::Collider&) override { ++ended; }
};

}  // namespace

TEST_F(DropItemTest, WaitsOutThePopOutThenFliesAndArrivesWithinHalfAUnit) {
    engine::SceneObject& player = w.Player({4.5f, 0});
    DropItem& d = Drop(1001, {0, 0});
    d.PickUp(&player, false);

    w.Seconds(0.95);  // still waiting: no step toward the picker
    EXPECT_TRUE(d.Owner().ActiveSelf());
    EXPECT_NEAR(d.transform().Position().x, 0, 1e-4);

    // 4 units to fly at 8 units a second: half a second after the wait.
    const int frames = FramesUntilEnded(d);
    EXPECT_NEAR(frames, 0.5 * 60 + 3, 3);
    EXPECT_FALSE(d.Owner().ActiveSelf());
    EXPECT_GT(d.transform().Position().x, 4.0f - 0.2f);
    EXPECT_LT(engine::Vec2::Distance(d.transform().Position2D(), player.transform().Position2D()), 0.5f);
    EXPECT_EQ(Held(1001), 1);
    EXPECT_FALSE(d.active);
    EXPECT_FALSE(d.isPickUp);
    EXPECT_FALSE(d.pickUpTarget);
}

TEST_F(DropItemTest, PopsOutPopupDistanceAwayOverTheWait) {
    engine::SceneObject* o = w.pools->dropItemPool->nextThing();
    DropItem* d = o->GetComponent<DropItem>();
    d->Init(w.Item(1001), {5, 5}, 1);
    EXPECT_NEAR(engine::Vec3::Distance(d->startForPosition, {5, 5, 0}), 0.5f, 1e-4);
    EXPECT_EQ(d->transform().Position(), engine::Vec3(5, 5, 0));
    w.Seconds(1.05);
    EXPECT_NEAR(engine::Vec3::Distance(d->transform().Position(), d->startForPosition), 0, 1e-4);
}

TEST_F(DropItemTest, FullBackpackLetsTheDropGoWhereItIs) {
    w.FillBackpack();
    engine::SceneObject& player = w.Player({1.2f, 0});
    DropItem& d = Drop(1001, {0, 0});
    d.PickUp(&player, true);
    w.Seconds(1.5);
    ASSERT_TRUE(d.Owner().ActiveSelf());
    EXPECT_FALSE(d.isPickUp);
    EXPECT_FALSE(d.pickUpTarget);
    EXPECT_FALSE(d.fixedTarget);
    EXPECT_LT(d.itemDuration, 1.f);
    const engine::Vec3 resting = d.transform().Position();
    EXPECT_LT(engine::Vec2::Distance(resting.xy(), player.transform().Position2D()), 0.5f);
    w.Seconds(1);
    EXPECT_EQ(d.transform().Position(), resting);

    // Room again: the next touch takes it.
    w.user->SubItemOnIndex(0);
    d.PickUp(&player, false);
    w.Seconds(1.1);
    EXPECT_FALSE(d.Owner().ActiveSelf());
    EXPECT_EQ(Held(1001), 1);
}

TEST_F(DropItemTest, UnitsWithoutRoomStayWithTheDrop) {
    w.items->itemConfigDIC[1001].Stacked = 0;  // one slot per unit
    w.FillBackpack();
    w.user->SubItemOnIndex(0);
    engine::SceneObject& player = w.Player({0.2f, 0});
    DropItem& d = Drop(1001, {0, 0}, 3);
    d.PickUp(&player, false);
    w.Seconds(1.1);
    // One unit found the free slot; the other two are neither lost nor taken twice.
    EXPECT_EQ(Held(1001), 1);
    ASSERT_TRUE(d.Owner().ActiveSelf());
    EXPECT_EQ(d.carryCount, 2);
    EXPECT_FALSE(d.isPickUp);
}

TEST_F(DropItemTest, FixedDronePickerIgnoresThePlayerAndReceivesTheGoods) {
    engine::SceneObject& drone = w.game.scene.CreateObject("Drone_0");
    drone.transform().SetPosition({-3, 0, 0});
    GoodsLog& goods = drone.AddComponent<GoodsLog>();
    engine::SceneObject& player = w.Player({3, 0});
    DropItem& d = Drop(1101, {0, 0}, 2);
    d.PickUp(&drone, true);
    d.PickUp(&player, false);
    EXPECT_EQ(d.pickUpTarget.Get(), &drone);
    EXPECT_TRUE(d.pickUpIsDrone);
    EXPECT_FALSE(d.pickUpIsPlayer);

    // A drone back in its pool still draws its drops to where it was.
    drone.SetActive(false);
    FramesUntilEnded(d);
    ASSERT_EQ(goods.received.size(), 1u);
    EXPECT_EQ(goods.received[0].itemID, 1101);
    EXPECT_EQ(goods.received[0].count, 2);
    EXPECT_LT(d.transform().Position().x, -2.4f);
    EXPECT_EQ(Held(1101), 0);
}

TEST_F(DropItemTest, UnfixedPickerIsReplacedByTheNextOne) {
    engine::SceneObject& shop = w.game.scene.CreateObject("CollectPoint");
    engine::SceneObject& player = w.Player({2, 0});
    DropItem& d = Drop(1001, {0, 0});
    d.PickUp(&player, false);
    d.PickUp(&shop, false);
    EXPECT_EQ(d.pickUpTarget.Get(), &shop);
    EXPECT_FALSE(d.pickUpIsPlayer);
}

TEST_F(DropItemTest, ShopPickerEndsTheDropAndAddsNothing) {
    engine::SceneObject& shop = w.game.scene.CreateObject("CollectPoint");
    shop.transform().SetPosition({2, 1, 0});
    DropItem& d = Drop(1001, {0, 0});
    d.PickUp(&shop, true);
    FramesUntilEnded(d);
    EXPECT_FALSE(d.Owner().ActiveSelf());
    EXPECT_EQ(Held(1001), 0);
    EXPECT_FALSE(w.user->ItemDatasHasData());
}

TEST_F(DropItemTest, ResourceDropRaisesTheAmountAndReturnsToThePool) {
    engine::SceneObject& player = w.Player({0.1f, 0});
    const int gold = w.user->GetUserResources(UserResourcesType::Gold);
    DropItem& d = Drop(0, {0, 0}, 7);
    d.PickUp(&player, false);
    FramesUntilEnded(d);
    EXPECT_EQ(w.user->GetUserResources(UserResourcesType::Gold), gold + 7);
    EXPECT_EQ(w.pools->dropItemPool->things.size(), 1u);
}

TEST_F(DropItemTest, DropWithoutPickerStaysOnTheGround) {
    DropItem& d = Drop(1001, {1, 1});
    w.Seconds(3);
    EXPECT_TRUE(d.Owner().ActiveSelf());
    EXPECT_EQ(d.transform().Position(), engine::Vec3(1, 1, 0));
    EXPECT_GE(d.itemDuration, d.waitTime);
}

// Only the player's triggers do anything with a drop, so a drop flying far from the player is out
// of the physics; on its way past the player it must be back in time to be touched, as before.
TEST_F(DropItemTest, AFlyingDropFarFromThePlayerLeavesThePhysicsAndIsTouchedPassingBy) {
    engine::SceneObject& drone = w.game.scene.CreateObject("Drone_0");
    drone.transform().SetPosition({30, 0, 0});
    GoodsLog& goods = drone.AddComponent<GoodsLog>();
    engine::SceneObject& player = w.Player({15, 0.5f});
    player.AddComponent<engine::Rigidbody2D>().bodyType = engine::BodyType::Dynamic;
    auto& reach = player.AddComponent<engine::CircleCollider2D>();
    reach.radius = 0.55f;
    reach.isTrigger = true;
    ContactLog& touches = player.AddComponent<ContactLog>();
    DropItem& d = Drop(1101, {0, 0});
    const engine::Collider* collider = d.Owner().GetComponent<engine::Collider>();
    ASSERT_NE(collider, nullptr);
    d.PickUp(&drone, false);

    w.Seconds(1.2);  // the wait, and a little of the flight
    EXPECT_GT(d.transform().Position().x, 0.5f);
    EXPECT_FALSE(collider->Enabled()) << "15 units from the player";
    while (d.transform().Position().x < 15) w.Frames(1);
    EXPECT_TRUE(collider->Enabled());
    EXPECT_EQ(touches.began, 1);
    FramesUntilEnded(d);
    EXPECT_EQ(touches.began, 1);
    EXPECT_EQ(touches.ended, 1) << "it parted from the player before it left the physics";
    ASSERT_EQ(goods.received.size(), 1u);

    // Out of its pool again, the drop is in the physics from the start.
    ASSERT_EQ(w.pools->dropItemPool->things.size(), 1u);
    Drop(1101, {0, 0});
    EXPECT_TRUE(collider->Enabled());
}
