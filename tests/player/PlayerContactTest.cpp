// The player's contact bookkeeping: which target each kind of contact sets, the context button's
// priority when contacts end, characters, hint signs, animals and the events to the HUD.
#include <gtest/gtest.h>

#include "player/PlayerTestKit.h"
#include "production/Building.h"

using namespace player_test;
using engine::SceneObject;

namespace {

// Drives the player's contact callbacks with made-up scene objects and checks the target fields,
// the lists behind them and the text log of sent events. Most cases call Begin and End directly,
// while the last ones run frames so that the physics world raises the contacts. Take returns the
// log and empties it, so the place of each Take decides which events the next expectation covers.
// The fixture starts a fresh game without services for every case and clears the events of the
// start.
class PlayerContact : public ::testing::Test {
  protected:
    void SetUp() override {
        g.Start(NoServices());
        // A fatal failure in SetUp makes the framework skip the test body, so no case runs against
        // a player that was not loaded.
        ASSERT_TRUE(g.loaded);
        g.bus.Take();
    }
    SceneObject& Building(const char* name, int id = 0) {
        SceneObject& o = g.Thing(name, {20, 20}, Player::kBuildingLayer);
        // The helper's own name hides the component type here, so the type has to be written with
        // the leading colons.
        o.AddComponent<::Building>().buildingID = id;
        return o;
    }
    SceneObject& Tree(const char* name) { return g.Thing(name, {20, 20}, Player::kResourceLayer); }
    // Layer 0 is passed so that the tag alone decides the kind of contact.
    SceneObject& Tagged(const char* name, const char* tag) { return g.Thing(name, {20, 20}, 0, tag); }
    void Begin(SceneObject& o) { g.player->TargetContactBegan(o); }
    void End(SceneObject& o) { g.player->TargetContactEnded(o); }

    PlayerGame g;
};

TEST_F(PlayerContact, TheNewestContactShowsItsKindAndTheButtonFallsBackByPriorityWhenItEnds) {
    SceneObject& building = Building("Building_3", 3);
    SceneObject& tree = Tree("Tree");
    Begin(building);
    EXPECT_EQ(g.bus.Take(), "data 0 3, button on");
    Begin(tree);
    EXPECT_EQ(g.bus.Take(), "data 1 0, button on") << "a contact that begins always wins";
    // The tree was the last kind shown, so its end has to pick again among what is left. The
    // building is still touched, and its id 3 is sent once more.
    End(tree);
    EXPECT_EQ(g.bus.Take(), "data 0 3, button on") << "leaving the tree shows the building again";
    EXPECT_EQ(g.player->buildingTarget.Get(), &building);
    EXPECT_EQ(g.player->resourcesTarget.Get(), nullptr);
    End(building);
    EXPECT_EQ(g.bus.Take(), "data -1 0, button off");
}

TEST_F(PlayerContact, TwoTreesMakeTheNewerTheTargetAndLeavingItFallsBackToTheOlder) {
    SceneObject& a = Tree("A");
    SceneObject& b = Tree("B");
    Begin(a);
    Begin(b);
    EXPECT_EQ(g.player->resourcesTarget.Get(), &b);
    g.bus.Take();
    // Ending the newer tree leaves A in the list. The target moves back to it instead of being
    // cleared, and the button is announced again for kind 1.
    End(b);
    EXPECT_EQ(g.player->resourcesTarget.Get(), &a);
    EXPECT_EQ(g.bus.Take(), "data 1 0, button on");
    End(a);
    EXPECT_EQ(g.player->resourcesTarget.Get(), nullptr);
    EXPECT_TRUE(g.player->resourcesTargets.empty());
    EXPECT_EQ(g.bus.Take(), "data -1 0, button off");
}

TEST_F(PlayerContact, InsideAPastureNextToLivestockTheBuildingKeepsTheButtonUntilItIsLeft) {
    SceneObject& pasture = Building("Building_1", 1);
    SceneObject& hen1 = Tagged("Hen1", "PastureAnimal");
    SceneObject& hen2 = Tagged("Hen2", "PastureAnimal");
    Begin(pasture);
    Begin(hen1);
    Begin(hen2);
    EXPECT_EQ(g.bus.Take(), "data 0 1, button on, data 3 0, button on, data 3 0, button on");
    // The first hen stays in contact and becomes the livestock target, yet the event names the
    // building. Target and button are therefore settled separately: each kind keeps its own
    // target, and the button takes the highest kind that still has one.
    End(hen2);
    EXPECT_EQ(g.player->pastureBiologicalTarget.Get(), &hen1);
    EXPECT_EQ(g.bus.Take(), "data 0 1, button on") << "a building comes first when a contact ends";
    End(pasture);
    EXPECT_EQ(g.bus.Take(), "data 3 0, button on");
}

// Each row: the contacts that begin, the one that then ends, and what the button shows after.
struct PriorityCase {
    // Becomes part of the generated test name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    std::vector<std::string> begin;  // "building", "tree", "hen", "plot", "fish"
    // Must also appear in begin, because the test looks it up with at(), which throws for a
    // missing key.
    std::string end;
    std::string shown;
};

class PlayerPriority : public PlayerContact, public ::testing::WithParamInterface<PriorityCase> {};

TEST_P(PlayerPriority, LeavingOneContactShowsTheRemainingKindOfHighestPriority) {
    const PriorityCase& c = GetParam();
    std::map<std::string, SceneObject*> made;
    for (const std::string& k : c.begin) {
        // A kind has to be spelled exactly as one of the five strings below. With any other text
        // the pointer stays null and could not be passed on to Begin.
        SceneObject* o = nullptr;
        if (k == "building") o = &Building("Building_2", 2);
        if (k == "tree") o = &Tree("Tree");
        if (k == "hen") o = &Tagged("Hen", "PastureAnimal");
        if (k == "plot") o = &Tagged("ProductionArea_1", "ProductionArea");
        if (k == "fish") o = &Tagged("FishingPoint_1", "FishingPoint");
        made[k] = o;
        Begin(*o);
    }
    // Drops the events of the beginnings, so the comparison sees only what the one ending sends.
    g.bus.Take();
    End(*made.at(c.end));
    EXPECT_EQ(g.bus.Take(), c.shown);
}

// The rows fix the order building, tree, livestock, plot. In the first one the hen began before
// the tree, but when the building ends kind 1 is shown, so age does not count between kinds. A
// fishing spot that is still touched does not bring the button back: ending the tree beside it
// gives -1 and off.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerPriority,
    ::testing::Values(
        PriorityCase{"TreeOverLivestock", {"hen", "tree", "building"}, "building", "data 1 0, button on"},
        PriorityCase{"LivestockOverPlot", {"plot", "hen", "tree"}, "tree", "data 3 0, button on"},
        PriorityCase{"PlotWhenAloneLeft", {"plot", "hen"}, "hen", "data 2 0, button on"},
        PriorityCase{
            "BuildingOverAll", {"plot", "hen", "tree", "building", "fish"}, "tree", "data 0 2, button on"},
        PriorityCase{"FishingSpotIsNotInTheList", {"fish", "tree"}, "tree", "data -1 0, button off"},
        PriorityCase{"LeavingTheFishingSpotReEvaluates", {"tree", "fish"}, "fish", "data 1 0, button on"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerContact, AFishingSpotSendsKindFourAndIsForgottenWhenLeft) {
    SceneObject& spot = Tagged("FishingPoint_1", "FishingPoint");
    Begin(spot);
    EXPECT_EQ(g.bus.Take(), "data 4 0, button on");
    EXPECT_EQ(g.player->fishingTarget.Get(), &spot);
    // Unlike the kinds with a fallback to an older contact, this one is checked here with a single
    // spot: its end clears the target and turns the button off.
    End(spot);
    EXPECT_EQ(g.player->fishingTarget.Get(), nullptr);
    EXPECT_EQ(g.bus.Take(), "data -1 0, button off");
}

TEST_F(PlayerContact, LeavingTheLastBuildingCancelsThePendingDroneWindowEvenWithOtherContacts) {
    SceneObject& a = Building("Building_1");
    SceneObject& b = Building("Building_2");
    SceneObject& tree = Tree("Tree");
    Begin(a);
    Begin(b);
    Begin(tree);
    // A one-second timer is put in the player's own field in place of a real pending window. The
    // flag shows whether it was allowed to run out.
    bool fired = false;
    g.player->delayOpenDroneMenuDB =
        g.game->scene.Timer(1.0).Subscribe([&](const int64_t&) { fired = true; });
    End(a);
    EXPECT_TRUE(g.player->delayOpenDroneMenuDB.IsActive()) << "a building is still in contact";
    // No building is left now, although the tree is still touched. The cancel depends on the
    // buildings alone.
    End(b);
    // At 60 frames a second this is 1.5 s, past the one-second timer, so an uncancelled one would
    // have fired by now.
    g.Frames(90);
    EXPECT_FALSE(fired);
    EXPECT_EQ(g.player->resourcesTarget.Get(), &tree);
}

TEST_F(PlayerContact, TheOldestCharacterTakesOverWhenTheTalkingOneLeaves) {
    SceneObject& a = Tagged("NPC_1", "NPC");
    SceneObject& b = Tagged("NPC_2", "NPC");
    Begin(a);
    EXPECT_EQ(g.player->npcTarget.Get(), &a);
    Begin(b);
    EXPECT_EQ(g.player->npcTarget.Get(), &a) << "a second character is only listed";
    // The first contact sends both events, the second only the talk event. The npc event is tied
    // to a change of target, and the second character did not change it.
    EXPECT_EQ(g.bus.Take(), "npc 0, talk on, talk on");
    End(a);
    EXPECT_EQ(g.player->npcTarget.Get(), &b);
    // A takeover announces the new character without repeating the talk event, because the talk
    // button was never turned off.
    EXPECT_EQ(g.bus.Take(), "npc 0");
    End(b);
    EXPECT_EQ(g.player->npcTarget.Get(), nullptr);
    EXPECT_EQ(g.bus.Take(), "talk off");
}

TEST_F(PlayerContact, AnimalsAndHintSignsKeepTheLastListedAsTarget) {
    SceneObject& rabbit = g.Thing("Rabbit", {20, 20}, Player::kAnimalLayer);
    SceneObject& boar = g.Thing("Boar", {20, 20}, Player::kAnimalLayer);
    Begin(rabbit);
    Begin(boar);
    End(boar);
    EXPECT_EQ(g.player->attackTarget.Get(), &rabbit);
    End(rabbit);
    EXPECT_EQ(g.player->attackTarget.Get(), nullptr);
    // One event for each beginning, one when the boar leaves and the rabbit takes over, and off
    // only when the list is empty.
    EXPECT_EQ(g.bus.Take(), "attack on, attack on, attack on, attack off");

    SceneObject& sign1 = Tagged("Tips_1", "Tips");
    SceneObject& sign2 = Tagged("Tips_2", "Tips");
    Begin(sign1);
    Begin(sign2);
    // Here the older sign ends, which is not the target. The target stays on the second sign, and
    // the event is still sent again.
    End(sign1);
    EXPECT_EQ(g.player->tipsTarget.Get(), &sign2);
    End(sign2);
    EXPECT_EQ(g.bus.Take(), "tips on, tips on, tips on, tips off");
}

TEST_F(PlayerContact, AFruitTreeRaisesTheFruitButtonAndHidesItWithMinusOne) {
    SceneObject& fruiter = Tagged("Fruiter_1", "Fruiter");
    Begin(fruiter);
    EXPECT_EQ(g.player->fruiterTarget.Get(), &fruiter);
    g.bus.Take();
    End(fruiter);
    EXPECT_EQ(g.player->fruiterTarget.Get(), nullptr);
    // The fruit button goes first, then the context button is evaluated again and finds nothing
    // left to show.
    EXPECT_EQ(g.bus.Take(), "fruit off -1, data -1 0, button off");
}

TEST_F(PlayerContact, EndingAContactThatNeverBeganChangesNoList) {
    SceneObject& a = Tree("A");
    SceneObject& stranger = Tree("Stranger");
    Begin(a);
    End(stranger);
    // Fatal on purpose, since the next line reads element 0.
    ASSERT_EQ(g.player->resourcesTargets.size(), 1u);
    EXPECT_EQ(g.player->resourcesTargets[0].Get(), &a);
    EXPECT_EQ(g.player->resourcesTarget.Get(), &a);
}

TEST_F(PlayerContact, ALayerRuleAndATagRuleOnOneObjectBothApplyLayerFirst) {
    // The object carries both a resource layer and a hint tag, so one contact has to set two
    // targets. The order in the log shows that the layer is handled first.
    SceneObject& both = g.Thing("Odd", {20, 20}, Player::kResourceLayer, "Tips");
    Begin(both);
    EXPECT_EQ(g.bus.Take(), "data 1 0, button on, tips on");
    EXPECT_EQ(g.player->resourcesTarget.Get(), &both);
    EXPECT_EQ(g.player->tipsTarget.Get(), &both);
}

// ---- through the physics world ---------------------------------------------------------------

TEST_F(PlayerContact, AnObjectTouchedWithTwoCollidersIsListedOnceAndLeavesWhenDeactivated) {
    // The small offset puts the tree within reach of the player's trigger, so the contact begins
    // without any movement.
    SceneObject& tree = g.Thing("Tree", g.Position() + engine::Vec2{0.3f, 0.3f}, Player::kResourceLayer);
    auto& second = tree.AddComponent<engine::CircleCollider2D>();
    second.radius = 0.2f;
    second.isTrigger = true;
    g.Frames(3);
    ASSERT_EQ(g.player->resourcesTargets.size(), 1u) << "two colliders of one tree are one contact";
    // A single pair of events shows that the second collider did not announce the tree again.
    EXPECT_EQ(g.bus.Take(), "data 1 0, button on");

    tree.SetActive(false);  // a felled tree returns to its pool
    // No End call is made here. Switching the object off has to end the contact through the
    // physics step, or the player would keep a target that is back in its pool.
    g.Frames(2);
    EXPECT_TRUE(g.player->resourcesTargets.empty());
    EXPECT_EQ(g.player->resourcesTarget.Get(), nullptr);
    EXPECT_EQ(g.bus.Take(), "data -1 0, button off");
}

TEST_F(PlayerContact, WalkingPastATreeBeginsAndEndsTheContact) {
    // Two units away is outside the trigger, which the empty list below confirms before the walk
    // starts.
    g.Thing("Tree", g.Position() + engine::Vec2{2, 0}, Player::kResourceLayer);
    g.Frames(2);
    EXPECT_TRUE(g.player->resourcesTargets.empty());
    g.player->PlayerMove({1, 0});
    g.Frames(30);  // 0.5 s at 4 units a second: at the tree
    EXPECT_EQ(g.player->resourcesTargets.size(), 1u);
    // In total 90 frames or 1.5 s of walking, about 6 units, which puts the player some 4 units
    // beyond the tree.
    g.Frames(60);  // past it
    EXPECT_TRUE(g.player->resourcesTargets.empty());
    EXPECT_EQ(g.bus.Take(), "data 1 0, button on, data -1 0, button off");
}

TEST_F(PlayerContact, BlockingTilesNeitherTouchTheTriggerNorLetTheFeetThrough) {
    const engine::Vec2 start = g.Position();
    // The column of cells just right of the player: a start at x = 3.2 gives floor 3 and a wall at
    // 4.
    const int wallX = static_cast<int>(std::floor(start.x)) + 1;
    std::vector<engine::CellPos> cells;
    // Sixteen cells high, so that the player cannot slip past the wall at either end.
    for (int y = -5; y <= 10; ++y) cells.push_back({wallX, y});
    g.Walls(cells);
    g.player->PlayerMove({1, 0});
    // Two seconds at 4 units a second would carry the player about 8 units, far through the wall
    // if it did not block.
    g.Frames(120);
    EXPECT_LT(g.Position().x, static_cast<float>(wallX)) << "the feet stop at the wall";
    // Shows that the player did walk up to the wall. Without it, a player that never moved would
    // pass the check above.
    EXPECT_GT(g.Position().x, start.x + 0.3f);
    EXPECT_EQ(g.bus.Take(), "") << "the wall is no contact of the trigger";
}

}  // namespace
