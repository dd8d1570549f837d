// Trigger contacts: who hears of them, when, and what ends them.
#include <functional>

#include "PhysicsTestSupport.h"
#include "engine/core/Ref.h"

using namespace engine;
using namespace engine::testing;

namespace {

/// Runs a handler on every contact its object is told about.
struct OnContact : Component {
    // The flag is true for a begin and false for an end.
    std::function<void(Collider&, bool)> fn;
    explicit OnContact(std::function<void(Collider&, bool)> f) : fn(std::move(f)) {}
    void ContactBegan(Collider& other) override { fn(other, true); }
    void ContactEnded(Collider& other) override { fn(other, false); }
};

}  // namespace

TEST_F(PhysicsTest, ContactsBeginAndEndOnBothObjectsAsAWalkerPasses) {
    SceneObject& player = Walker("Player", {0, 0});
    Pad("Tree", {3, 0}, 10);
    Box(Object("Rock", {6, 0}), {1, 1});  // solid, no log of its own
    auto& rb = *player.GetComponent<Rigidbody2D>();
    // 100 steps of 0.1 reach x = 10, well past the rock, so both contacts must have ended by the
    // checks below.
    for (int i = 0; i < 100; ++i) {
        rb.SetVelocity({5, 0});  // 0.1 per step: through the tree at x 3, the rock at x 6, beyond
        Steps(1);
    }
    EXPECT_EQ(TakeLog(), (Lines{"Player began Tree", "Tree began Player", "Player ended Tree",
                                "Tree ended Player", "Player began Rock", "Player ended Rock"}))
        << "a trigger passes through solid things and reports them";
    EXPECT_EQ(world.TouchingPairCount(), 0u);
}

TEST_F(PhysicsTest, ContactsAreDeliveredAfterTheStepWithTransformsWrittenBack) {
    SceneObject& player = Walker("Player", {0, 0});
    SceneObject& drop = Pad("Drop", {1.2f, 0});
    auto& rb = *player.GetComponent<Rigidbody2D>();
    int calls = 0;
    player.AddComponent<OnContact>([&](Collider& other, bool began) {
        // Deactivating the drop below brings an end back to this same handler; skipping ends keeps
        // calls a count of begins.
        if (!began) return;
        ++calls;
        // Box2D is out of its step: the body's move is in the transform, and bodies can be made
        // and taken away here.
        EXPECT_FLOAT_EQ(player.transform().Position().x, rb.Position().x);
        SceneObject& spawned = scene.CreateObject("Spawned");
        spawned.transform().SetPosition({20, 0, 0});
        Circle(spawned, 0.5f);
        EXPECT_TRUE(spawned.GetComponent<Collider>()->InWorld());
        other.Owner().SetActive(false);
    });
    rb.SetVelocity({5, 0});
    world.FixedStep(Time::kFixedStep);
    EXPECT_EQ(calls, 0) << "not touching yet";
    while (calls == 0 && player.transform().Position().x < 2) world.FixedStep(Time::kFixedStep);
    // The loop above also stops at x = 2, so a begin that fails to come shows up here as a count
    // of 0 and not as an endless loop.
    EXPECT_EQ(calls, 1);
    // The drop goes inactive while the player is being told of the begin, yet the drop still hears
    // its own begin before the two ends, so each side sees a matching pair.
    EXPECT_EQ(TakeLog(),
              (Lines{"Player began Drop", "Drop began Player", "Player ended Drop", "Drop ended Player"}))
        << "the drop deactivated inside the handler ends its contact in the same delivery";
    EXPECT_FALSE(drop.ActiveSelf());
    EXPECT_EQ(world.PendingContactCount(), 0u);
}

namespace {

// The ways a collider can leave the physics world; all but Destroy can be undone, and the test
// then expects the contact to begin again.
enum class Leave { Deactivate, DeactivateParent, DisableCollider, Destroy };
struct LeaveCase {
    // Used as the test's name suffix, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    Leave how;
    bool walkerLeaves;  // the walker leaves the world, not the pad
};

class PhysicsLeave : public PhysicsTest, public ::testing::WithParamInterface<LeaveCase> {};

}  // namespace

// Follows one contact through begin, leaving, silence and return. The same lines are expected
// whichever side leaves, as the leaver hears its own end too unless it was destroyed.
TEST_P(PhysicsLeave, LeavingTheWorldEndsContactsAndComingBackBeginsThemAgain) {
    const LeaveCase& c = GetParam();
    SceneObject& holder = scene.CreateObject("Holder");
    SceneObject& player = Walker("Player", {0, 0});
    SceneObject& pad = Pad("Pad", {0.5f, 0});
    SceneObject& leaver = c.walkerLeaves ? player : pad;
    const std::string leaverName = leaver.Name();  // a destroyed object is gone after the frame
    leaver.SetParent(&holder);
    Steps(1);
    ASSERT_EQ(TakeLog(), (Lines{"Player began Pad", "Pad began Player"}));

    switch (c.how) {
        case Leave::Deactivate:
            leaver.SetActive(false);
            break;
        case Leave::DeactivateParent:
            holder.SetActive(false);
            break;
        case Leave::DisableCollider:
            leaver.GetComponent<Collider>()->SetEnabled(false);
            break;
        case Leave::Destroy:
            leaver.Destroy();
            break;
    }
    Steps(2);
    const std::string other = c.walkerLeaves ? "Pad" : "Player";
    // There is no way back from Destroy, so this case checks the survivor's one line and the pair
    // count and returns before the second switch.
    if (c.how == Leave::Destroy) {
        EXPECT_EQ(TakeLog(), (Lines{other + " ended " + leaverName}))
            << "the destroyed object's own components hear nothing more";
        EXPECT_EQ(world.TouchingPairCount(), 0u);
        return;
    }
    EXPECT_EQ(TakeLog(), (Lines{"Player ended Pad", "Pad ended Player"}));
    Steps(3);
    EXPECT_TRUE(TakeLog().empty()) << "no repeats while away";

    switch (c.how) {
        case Leave::Deactivate:
            leaver.SetActive(true);
            break;
        case Leave::DeactivateParent:
            holder.SetActive(true);
            break;
        case Leave::DisableCollider:
            leaver.GetComponent<Collider>()->SetEnabled(true);
            break;
        // Not reached, because the Destroy case has returned above; it keeps the switch covering
        // every value of Leave.
        case Leave::Destroy:
            break;
    }
    // One step is enough: the two still overlap, so being back in the world begins the contact
    // without any movement.
    Steps(1);
    EXPECT_EQ(TakeLog(), (Lines{"Player began Pad", "Pad began Player"}));
}

INSTANTIATE_TEST_SUITE_P(Ways, PhysicsLeave,
                         ::testing::Values(LeaveCase{"PadDeactivated", Leave::Deactivate, false},
                                           LeaveCase{"PadParentDeactivated", Leave::DeactivateParent, false},
                                           LeaveCase{"PadColliderDisabled", Leave::DisableCollider, false},
                                           LeaveCase{"PadDestroyed", Leave::Destroy, false},
                                           LeaveCase{"WalkerDeactivated", Leave::Deactivate, true},
                                           LeaveCase{"WalkerColliderDisabled", Leave::DisableCollider, true},
                                           LeaveCase{"WalkerDestroyed", Leave::Destroy, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, DestroyedColliderIsStillReadableWhenItsEndIsDelivered) {
    SceneObject& player = Walker("Player", {0, 0});
    SceneObject& pad = Pad("Chest", {0.5f, 0});
    Ref<SceneObject> seen;
    bool destroyedWhenTold = false;
    player.AddComponent<OnContact>([&](Collider& other, bool began) {
        if (began)
            seen = Ref<SceneObject>(&other.Owner());
        else
            destroyedWhenTold = other.Owner().IsDestroyed() && other.Owner().Name() == "Chest";
    });
    Steps(1);
    ASSERT_TRUE(seen);
    // The end arrives with the collider's owner still readable, name included, so a handler can
    // look at what went away. The Ref, checked after the steps, is empty.
    pad.Destroy();
    Steps(2);
    EXPECT_TRUE(destroyedWhenTold);
    EXPECT_FALSE(seen) << "a destroyed object reads as none";
}

TEST_F(PhysicsTest, HandlersThatDeactivateObjectsDuringDeliveryKeepBeginsAndEndsPaired) {
    // The player lands on three drops at once; picking the first one also takes the other two
    // back to their pool before their begins are delivered.
    SceneObject& player = Walker("Player", {-10, 0});
    std::vector<SceneObject*> drops;
    for (int i = 0; i < 3; ++i) {
        // The drops sit at x = 0, 0.3 and 0.6, so a player put at 0.3 touches all three in one
        // step.
        SceneObject& d = Pad("Drop" + std::to_string(i), {0.3f * i, 0});
        d.SetTag("WorldItem");
        drops.push_back(&d);
    }
    bool pickedAll = false;
    player.AddComponent<OnContact>([&](Collider& other, bool began) {
        // pickedAll makes the handler act once: begins that come later, such as those after the
        // drops return, pass through without switching anything off.
        if (!began || !other.Owner().CompareTag("WorldItem") || pickedAll) return;
        pickedAll = true;
        for (SceneObject* d : drops) d->SetActive(false);
        // Switching the picker off and on inside its own handler must neither lose the end it is
        // owed nor begin a second contact: the drops are already gone.
        player.SetActive(false);  // and the picker itself goes too
        player.SetActive(true);
    });
    Steps(1);
    Teleport(player, {0.3f, 0});
    Steps(1);
    const Lines lines = TakeLog();
    // Four lines are one full pair: begin and end, each told to both sides. The other two drops
    // left before their begins went out, so they get neither a begin nor an end.
    ASSERT_EQ(lines.size(), 4u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0].rfind("Player began Drop", 0), 0u);
    EXPECT_EQ(lines[2].rfind("Player ended Drop", 0), 0u);
    // "Player began " and "Player ended " are both 13 characters long, so what is left is the
    // drop's name. Which drop comes first is not fixed by the test.
    EXPECT_EQ(lines[0].substr(13), lines[2].substr(13)) << "the same drop ends";
    EXPECT_EQ(world.TouchingPairCount(), 0u);
    EXPECT_EQ(world.PendingContactCount(), 0u);

    for (SceneObject* d : drops) d->SetActive(true);
    Steps(1);
    EXPECT_EQ(TakeLog().size(), 6u) << "all three begin again, each told to both sides";
}

namespace {

struct PairCase {
    const char* name;
    bool walkerTrigger;
    bool otherTrigger;
    BodyType otherBody;
    bool reported;
};

class PhysicsPairs : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

}  // namespace

TEST_P(PhysicsPairs, ContactsNeedATriggerOnOneSide) {
    const PairCase& c = GetParam();
    SceneObject& walker = Object("Walker", {-3, 0});
    Body(walker);
    Circle(walker, 0.4f, c.walkerTrigger);
    walker.AddComponent<ContactLog>(&log);
    SceneObject& other = Object("Other", {0, 0});
    if (c.otherBody != BodyType::Static) Body(other, c.otherBody);
    Box(other, {1, 1}, c.otherTrigger);
    other.AddComponent<ContactLog>(&log);
    // The walker starts clear at x = -3 and is put where its circle spans 0.2 to 1.0, over the
    // box's -0.5 to 0.5. All cases overlap, so silence for two solids comes from their kind and
    // not from distance.
    Teleport(walker, {0.6f, 0});
    Steps(1);
    if (c.reported)
        EXPECT_EQ(TakeLog(), (Lines{"Walker began Other", "Other began Walker"}));
    else
        EXPECT_EQ(TakeLog(), Lines{});
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PhysicsPairs,
    ::testing::Values(PairCase{"TriggerAndTrigger", true, true, BodyType::Static, true},
                      PairCase{"TriggerAndSolid", true, false, BodyType::Static, true},
                      PairCase{"SolidAndTrigger", false, true, BodyType::Static, true},
                      PairCase{"SolidAndSolid", false, false, BodyType::Static, false},
                      PairCase{"TwoDynamicTriggers", true, true, BodyType::Dynamic, true},
                      PairCase{"TriggerAndKinematic", true, false, BodyType::Kinematic, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, LayersFilterContactsByTheMatrixAndByEachCollidersMask) {
    SceneObject& player = Walker("Player", {0, 0});
    Pad("Building", {0.5f, 0}, 8);
    Pad("Tree", {-0.5f, 0}, 10);
    Pad("Animal", {0, 0.5f}, 15);
    // A pair must pass both filters. Building (8) passes both, Tree (10) fails the mask, and
    // Animal (15) passes the mask but fails the matrix entry for the player's layer 0.
    player.GetComponent<Collider>()->layerMask = LayerBit(8) | LayerBit(15);
    world.SetLayerCollision(0, 15, false);
    Steps(1);
    EXPECT_EQ(TakeLog(), (Lines{"Player began Building", "Building began Player"}))
        << "the tree is off the player's mask, the animal's layer off the matrix";

    // Nothing moves here: opening the matrix entry alone lets the standing overlap begin.
    world.SetLayerCollision(0, 15, true);
    Steps(1);
    EXPECT_EQ(TakeLog(), (Lines{"Player began Animal", "Animal began Player"}));

    scene.Find("Building")->SetLayer(10);  // moved off the mask by code
    Steps(1);
    EXPECT_EQ(TakeLog(), (Lines{"Player ended Building", "Building ended Player"}));
    EXPECT_TRUE(world.GetLayerCollision(15, 3)) << "other pairs are untouched";
}

TEST_F(PhysicsTest, TriggerOnAChildOfTheBodyTellsTheChildAndTheBodysObject) {
    SceneObject& player = Object("Player", {0, 0});
    Body(player);
    player.AddComponent<ContactLog>(&log);
    SceneObject& sensor = player.CreateChild("Sensor");
    Circle(sensor, 0.4f, true);
    sensor.AddComponent<ContactLog>(&log);
    Pad("Shop", {3, 0});
    EXPECT_EQ(sensor.GetComponent<Collider>()->AttachedRigidbody(), player.GetComponent<Rigidbody2D>());
    // 30 steps of 0.1 bring the sensor to x = 3, on top of the shop, so no end is expected.
    for (int i = 0; i < 30; ++i) {
        player.GetComponent<Rigidbody2D>()->SetVelocity({5, 0});
        Steps(1);
    }
    // The shop is told once, of the sensor that holds the collider, not also of the player that
    // holds the body.
    EXPECT_EQ(TakeLog(), (Lines{"Sensor began Shop", "Player began Shop", "Shop began Sensor"}));
}

TEST_F(PhysicsTest, TileCollidersMakeOneContactPerPairAndSolidOnesNone) {
    std::vector<CellPos> cells;
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 2; ++y) cells.push_back({x, y});
    TilemapCollider2D& trigger = Tiles("tile_Area", cells);
    trigger.isTrigger = true;
    trigger.Owner().AddComponent<ContactLog>(&log);
    std::vector<CellPos> wall;
    for (int x = 0; x < 6; ++x) wall.push_back({x, 2});
    Tiles("tile_Collider", wall);  // solid: blocks, reports nothing

    SceneObject& player = Walker("Player", {-2, 1});
    auto& rb = *player.GetComponent<Rigidbody2D>();
    // 120 steps of 0.1 go from x = -2 to 10. Passing from box to box inside x 0 to 6 must neither
    // end the contact nor begin another.
    for (int i = 0; i < 120; ++i) {
        rb.SetVelocity({5, 1});  // across all twelve trigger boxes, rubbing along the wall
        Steps(1);
    }
    EXPECT_EQ(TakeLog(), (Lines{"tile_Area began Player", "Player began tile_Area", "tile_Area ended Player",
                                "Player ended tile_Area"}))
        << "twelve boxes, one pair; the older collider hears first";
}

TEST_F(PhysicsTest, EndsCausedByCodeArriveByTheEndOfTheFrameEvenWithoutAStep) {
    Walker("Player", {0, 0});
    SceneObject& tree = Pad("Tree", {0.5f, 0}, 10);
    Steps(1);
    TakeLog();
    // Felled during the frame's tick: it goes back to its pool.
    struct Fell : Component {
        void Tick(float) override { Owner().SetActive(false); }
    };
    tree.AddComponent<Fell>();
    // At 0.005 s against a fixed step of 0.02 s no physics step runs, so the ends have to be
    // delivered later in this same frame, after Tick has switched the tree off.
    scene.Frame(0.005f);  // too short for a fixed step
    EXPECT_EQ(TakeLog(), (Lines{"Player ended Tree", "Tree ended Player"}));
}
