// Drones: the farm's and the pasture's dispatch passes and the drone limit, the trip (flight,
// hover, planting or harvest, carrying home, delivery), the three animation states, level-ups that
// reach drones already out, goods that arrive after a delivery, and jobs whose target or building
// went away or that the player took over.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/AnimStateMachine.h"
#include "engine/render/WorldText.h"
#include "production/ProductionTestKit.h"

using namespace production_test;

namespace {

// Builds the saved record for exactly ten plots. In each pair the first value says whether the
// plot is empty and the second is its growth stage; plots past the end of the list count as empty
// at stage 0. For {kRipe} the flags become false followed by nine true, the stages 3 followed by
// nine 0.
std::string PlotsRecord(const std::vector<std::pair<bool, int>>& plots) {
    std::string flags, stages;
    for (size_t i = 0; i < 10; ++i) {
        const auto p = i < plots.size() ? plots[i] : std::pair<bool, int>{true, 0};
        flags += std::string(i ? "," : "") + (p.first ? "true" : "false");
        stages += std::string(i ? "," : "") + std::to_string(p.second);
    }
    return "{\"farmIsClearings\":[" + flags + "],\"farmStages\":[" + stages +
           "],\"pastureBiologicalID\":[],\"pastureBiologicalPositions\":[]}";
}
const std::pair<bool, int> kEmpty{true, 0};
const std::pair<bool, int> kRipe{false, 3};
const std::pair<bool, int> kGrowing{false, 1};

/// A farm (building 0) at (4, 4) serving one plot of crop kCrop60 per given state, on island 0 at
/// (6, 4), (8, 4), (10, 4), ..., and with `closedIslandPlot` one more on the closed island 1.
struct FarmGame {
    // Both records have to be in the store before Launch, since the game restores its plots and
    // buildings from them there. A plot's index in `plots` is also its area ID and its place in
    // the record, so all three must stay in step.
    explicit FarmGame(const std::vector<std::pair<bool, int>>& plotStates,
                      const std::string& buildings = Unlocked({0}), bool closedIslandPlot = false) {
        auto states = plotStates;
        if (closedIslandPlot) states.push_back(kEmpty);
        g.Store(ProductionServices::kProductionDataKey, PlotsRecord(states));
        g.Store(BuildingServices::kBuildingDataKey, buildings);
        g.Launch([&](ProductionGame& w) {
            for (size_t i = 0; i < plotStates.size(); ++i)
                plots.push_back(&w.Plot(static_cast<int>(i), kCrop60, {6.f + 2 * i, 4}));
            if (closedIslandPlot)
                plots.push_back(&w.Plot(static_cast<int>(plotStates.size()), kCrop60, {24, 4}));
            // The farm comes last because it takes the finished list of plots.
            farm = &w.Farm(0, {4, 4}, plots);
        });
    }
    // The index is not checked, so it must be below plots.size(). The result is null when the plot
    // holds no drone.
    AI_Drone* DroneOf(int plot) const { return plots[plot]->drone.Get(); }
    /// Runs 1/60 s frames until `done` holds, at most `seconds`; true when it held.
    bool RunUntil(const std::function<bool()>& done, double seconds = 30) {
        // The condition is tested before each frame, so one that already holds costs no frame, and
        // once more for the return value; it must therefore have no side effects. The default of
        // 30 s allows 1800 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) g.Frames(1);
        return done();
    }

    // The pointers below refer to objects placed in this game. A test that destroys one of their
    // owners must not go on using the matching pointer.
    ProductionGame g;
    std::vector<ProductionArea_Farm*> plots;
    Building_Farm* farm = nullptr;
};

}  // namespace

TEST(DroneDispatch, OneDroneAtATimeAtLevelZeroAndNeverBeyondTheOpenIslands) {
    FarmGame f({kEmpty, kEmpty, kEmpty}, Unlocked({0}), true);
    ASSERT_EQ(f.farm->maxDroneCount, 1);
    auto drones = f.g.ActiveDrones();
    ASSERT_EQ(drones.size(), 1u) << "the first pass runs at unlock";
    EXPECT_EQ(f.DroneOf(0), drones[0]);
    EXPECT_NE(drones[0]->Owner().Name().find("Drone"), std::string::npos);
    EXPECT_EQ(drones[0]->orderCenter.Get(), f.farm);
    EXPECT_EQ(drones[0]->droneType, DroneType::Farm);
    // Compared before the test runs any frame, because the drone leaves the farm as soon as time
    // passes.
    EXPECT_EQ(drones[0]->transform().Position2D(), f.farm->transform().Position2D());
    EXPECT_FLOAT_EQ(drones[0]->moveSpeed, 2);
    EXPECT_FLOAT_EQ(drones[0]->collectDuration, 1);
    EXPECT_TRUE(f.farm->SentDroneIsMax());
    // Plot 1 has no drone yet, so the null result comes from the limit of 1 and not from the plot
    // being taken.
    EXPECT_EQ(f.farm->CreateDrone(&f.plots[1]->Owner(), DroneType::Farm, {4, 4}), nullptr) << "at the limit";
    // The drone is surely still out after 1.2 s: plot 0 is 2 units away, so at 2 units a second
    // the flight there takes 1 s, the hover another second and the way home a third.
    f.g.Seconds(1.2);
    EXPECT_EQ(f.g.ActiveDrones().size(), 1u) << "no more drones while one is out";

    // Each drone plants its plot and comes back; the passes then serve the next plot.
    ASSERT_TRUE(f.RunUntil([&] { return !f.plots[2]->isClearing; }, 40));
    // With one drone at a time, plots are served in list order, so a planted plot 2 means that
    // plots 0 and 1 had their turn before it.
    EXPECT_FALSE(f.plots[0]->isClearing);
    EXPECT_FALSE(f.plots[1]->isClearing);
    // Planted plots start at stage 1 and need 40 s more to ripen, so no open plot claims the drone
    // during these 20 s. The closed plot would be picked now if the farm considered it.
    f.g.Seconds(20);
    EXPECT_TRUE(f.plots[3]->isClearing) << "a plot on a closed island is never served";
    EXPECT_FALSE(f.plots[3]->IsDroneWorking());
}

// The ripe plot stands between two growing ones, so a pass that simply took the first plot of the
// list would fail here.
TEST(DroneDispatch, GrowingPlotsAreSkippedAndRipeOnesHarvested) {
    FarmGame f({kGrowing, kRipe, kGrowing});
    auto drones = f.g.ActiveDrones();
    ASSERT_EQ(drones.size(), 1u);
    EXPECT_EQ(f.DroneOf(1), drones[0]);
    EXPECT_FALSE(f.plots[0]->IsDroneWorking());
}

TEST(DroneDispatch, ACountLevelUpLetsTheNextPassSendMore) {
    FarmGame f({kEmpty, kEmpty, kEmpty});
    ASSERT_EQ(f.g.ActiveDrones().size(), 1u);
    // The first argument is the building, the second picks what is raised: 1 stands for the drone
    // count, while 0 in the next test raises the speed.
    f.g.buildings->DroneLevelUp(0, 1);
    EXPECT_EQ(f.farm->maxDroneCount, 2);
    EXPECT_NE(f.farm->buildingData, nullptr);
    // Just over a second lets the next pass run. The first drone has only reached its plot by
    // then, so both drones are counted.
    f.g.Seconds(1.05);
    EXPECT_EQ(f.g.ActiveDrones().size(), 2u);
    EXPECT_TRUE(f.plots[1]->IsDroneWorking());
    EXPECT_FLOAT_EQ(f.DroneOf(1)->collectDuration, 0.5f) << "hover time from the count level's row";
}

TEST(DroneDispatch, ASpeedLevelUpReachesDronesAlreadyOutAndLaterOnes) {
    // Count level 1 allows two drones, so two leave at launch and plot 2 has to wait for a free
    // place. That gives the test drones sent before the level-up and one sent after it.
    FarmGame f({kEmpty, kEmpty, kEmpty}, R"({"0":{"DroneCountLevel":1}})");
    auto drones = f.g.ActiveDrones();
    ASSERT_EQ(drones.size(), 2u);
    for (AI_Drone* d : drones) EXPECT_FLOAT_EQ(d->moveSpeed, 2);
    f.g.buildings->DroneLevelUp(0, 0);
    for (AI_Drone* d : drones) {
        EXPECT_FLOAT_EQ(d->moveSpeed, 4) << "drones out fly faster at once";
        EXPECT_FLOAT_EQ(d->collectDuration, 0.5f) << "their hover times stay";
    }
    // A drone has to come home before plot 2 gets one, so the drone checked next was sent out
    // after the level-up.
    ASSERT_TRUE(f.RunUntil([&] { return f.plots[2]->IsDroneWorking(); }));
    EXPECT_FLOAT_EQ(f.DroneOf(2)->moveSpeed, 4);
}

TEST(DroneTrip, FliesHoversActsAndFliesHomeWithItsAnimationStates) {
    FarmGame f({kEmpty});
    AI_Drone* drone = f.DroneOf(0);
    ASSERT_NE(drone, nullptr);
    engine::AnimStateMachine* anim = drone->anim.Get();
    ASSERT_NE(anim, nullptr);
    // The animator needs frames to enter its first state before it can be read.
    f.g.Frames(2);
    EXPECT_EQ(anim->CurrentState(), "UAV_idle");
    EXPECT_EQ(anim->GetInteger("State"), 0);
    const float before = engine::Vec2::Distance(drone->transform().Position2D(), {6, 4});
    // Half a second at 2 units a second shortens the distance by 1. The tolerance of 0.05 leaves
    // room for one frame's step of about 0.033.
    f.g.Seconds(0.5);
    EXPECT_NEAR(engine::Vec2::Distance(drone->transform().Position2D(), {6, 4}), before - 1, 0.05f)
        << "2 units a second toward the plot";

    ASSERT_TRUE(f.RunUntil([&] { return drone->isExecuteOrdering; }));
    // The order flag is set on arrival; one more frame lets the animator follow it.
    f.g.Frames(1);
    EXPECT_EQ(anim->CurrentState(), "UAV_getdown") << "planting an empty plot";
    EXPECT_EQ(anim->GetInteger("State"), 2);
    EXPECT_TRUE(f.plots[0]->isClearing) << "it hovers for its collect time first";
    // These two waits close in on the collect time of 1 s: one frame and 0.9 s make about 0.92 s,
    // still too early, and another 0.15 s makes about 1.07 s, when the planting is done.
    f.g.Seconds(0.9);
    EXPECT_TRUE(f.plots[0]->isClearing);
    f.g.Seconds(0.15);
    EXPECT_FALSE(f.plots[0]->isClearing);
    EXPECT_EQ(f.plots[0]->growthStage, 1) << "restored empty: planted at stage 1";
    EXPECT_FALSE(f.plots[0]->IsDroneWorking());
    EXPECT_TRUE(drone->collectDone);
    EXPECT_EQ(anim->CurrentState(), "UAV_idle");

    ASSERT_TRUE(f.RunUntil([&] { return !drone->active; }));
    EXPECT_FALSE(drone->Owner().ActiveSelf()) << "back in the drone pool";
    EXPECT_TRUE(f.farm->drones.empty());
    EXPECT_FALSE(f.g.buildings->BuildingHasGoods(0)) << "planting brings nothing home";
}

TEST(DroneTrip, ARipePlotIsHarvestedAndItsGoodsGoIntoTheStock) {
    // The stock starts with 5 wheat, so the two harvested units must bring that entry to 7 instead
    // of adding a second one.
    FarmGame f({kRipe}, R"({"0":{"GoodsDatas":[{"ItemID":1001,"Count":5}]}})");
    AI_Drone* drone = f.DroneOf(0);
    ASSERT_NE(drone, nullptr);
    drone->moveSpeed = 1;  // the drops reach it on its way home
    ASSERT_TRUE(f.RunUntil([&] { return drone->isExecuteOrdering; }));
    f.g.Frames(1);
    EXPECT_EQ(drone->anim->CurrentState(), "UAV_getup");
    EXPECT_EQ(drone->anim->GetInteger("State"), 1);
    ASSERT_TRUE(f.RunUntil([&] { return f.plots[0]->isClearing; }));
    const auto drops = f.g.ActiveDrops();
    ASSERT_EQ(drops.size(), 2u);
    for (DropItem* d : drops) EXPECT_EQ(d->pickUpTarget.Get(), &drone->Owner());

    // The empty check has to come first, because the carried list has no entry 0 until a drop has
    // arrived.
    ASSERT_TRUE(f.RunUntil([&] { return !drone->goodsDatas.empty() && drone->goodsDatas[0].Count == 2; }));
    EXPECT_EQ(drone->goodsDatas.size(), 1u) << "two drops of one item make one carried entry";
    f.g.Frames(1);
    EXPECT_EQ(drone->anim->CurrentState(), "UAV_carry") << "the carrying look of UAV_idle";
    ASSERT_TRUE(f.RunUntil([&] { return !drone->active; }));
    EXPECT_EQ(f.g.Stock(0, kWheat), 7) << "added to the stock entry already there";
    const auto* data = f.g.buildings->GetBuildingData(0);
    EXPECT_EQ(data->GoodsDatas.size(), 1u);
    EXPECT_EQ(f.farm->buildingGoodsRoot->goodsCountTexts[0]->text, "x7") << "the display is refreshed";
}

TEST(DroneTrip, GoodsThatReachTheDroneAfterItDeliveredStillGoIntoTheStock) {
    FarmGame f({kRipe});
    AI_Drone* drone = f.DroneOf(0);
    ASSERT_NE(drone, nullptr);
    // At 60 units a second the 2 units home take about two frames, far inside the 0.5 s allowed
    // below and well before the drops start to move.
    drone->moveSpeed = 60;  // home long before the drops' one-second wait is over
    ASSERT_TRUE(f.RunUntil([&] { return f.plots[0]->isClearing; }));
    ASSERT_TRUE(f.RunUntil([&] { return !drone->active; }, 0.5));
    EXPECT_EQ(f.g.Stock(0, kWheat), 0) << "delivered before any drop arrived";
    EXPECT_TRUE(f.farm->drones.empty());
    EXPECT_EQ(f.g.ActiveDrops().size(), 2u);
    EXPECT_TRUE(drone->Owner().ActiveSelf()) << "kept out of the pool while its drops are on their way";
    ASSERT_TRUE(f.RunUntil([&] { return f.g.ActiveDrops().empty(); }, 5));
    EXPECT_EQ(f.g.Stock(0, kWheat), 2) << "nothing is lost";
    EXPECT_EQ(f.farm->buildingGoodsRoot->goodsCountTexts[0]->text, "x2");
    f.g.Frames(1);
    // The harvested plot is empty again, so the farm may already have sent the same pooled drone
    // out to plant it. Either outcome is accepted.
    EXPECT_TRUE(!drone->Owner().ActiveSelf() || drone->active)
        << "back in the pool, or already on its next job";
}

TEST(DroneTrip, APlotThePlayerPlantedMeanwhileSendsTheDroneHomeEmpty) {
    FarmGame f({kEmpty});
    AI_Drone* drone = f.DroneOf(0);
    ASSERT_NE(drone, nullptr);
    // After 0.3 s the drone has covered about 0.6 of the 2 units, so the player acts while it is
    // still in flight.
    f.g.Seconds(0.3);
    engine::SceneObject& player = f.g.game.scene.CreateObject("Player");
    f.plots[0]->OnManualCollect(&player, true);
    EXPECT_FALSE(f.plots[0]->IsDroneWorking());
    EXPECT_TRUE(drone->collectDone);
    ASSERT_TRUE(f.RunUntil([&] { return !drone->active; }));
    EXPECT_FALSE(f.g.buildings->BuildingHasGoods(0));
    EXPECT_EQ(f.plots[0]->growthStage, 1) << "planted once, by the player";
    // Three seconds cover several dispatch passes but not the 20 s the plot needs for its next
    // stage.
    f.g.Seconds(3);
    EXPECT_TRUE(f.g.ActiveDrones().empty()) << "a growing plot gets no drone";
}

TEST(DroneTrip, AHarvestThePlayerTookOverWhileTheDroneHoveredLeavesTheDroneEmpty) {
    FarmGame f({kRipe});
    AI_Drone* drone = f.DroneOf(0);
    // Unlike in the test before, the drone has arrived and is hovering, so the player's harvest
    // has to break off an order that is already running.
    ASSERT_TRUE(f.RunUntil([&] { return drone->isExecuteOrdering; }));
    engine::SceneObject& player = f.g.game.scene.CreateObject("Player");
    f.plots[0]->OnManualCollect(&player, true);
    for (DropItem* d : f.g.ActiveDrops()) EXPECT_EQ(d->pickUpTarget.Get(), &player);
    EXPECT_FALSE(drone->isExecuteOrdering);
    ASSERT_TRUE(f.RunUntil([&] { return !drone->active; }));
    EXPECT_TRUE(drone->goodsDatas.empty());
    EXPECT_EQ(f.g.Stock(0, kWheat), 0);
}

TEST(DroneTrip, ADroneWhoseTargetOrBuildingIsGoneEndsItsJobWithoutLosingGoods) {
    {
        FarmGame f({kEmpty});
        AI_Drone* drone = f.DroneOf(0);
        f.g.Seconds(0.2);
        f.plots[0]->Owner().Destroy();
        ASSERT_TRUE(f.RunUntil([&] { return !drone->active; }, 10)) << "flies home without a target";
        EXPECT_TRUE(f.farm->drones.empty()) << "its place is free for the next job";
    }
    {
        FarmGame f({kRipe});
        AI_Drone* drone = f.DroneOf(0);
        // The 2 units home take 4 s at this speed, which leaves the drone loaded and in the air
        // when the farm is destroyed.
        drone->moveSpeed = 0.5f;  // still on its way home when the drops reach it
        ASSERT_TRUE(
            f.RunUntil([&] { return !drone->goodsDatas.empty() && drone->goodsDatas[0].Count == 2; }));
        f.farm->Owner().Destroy();
        f.g.Frames(2);
        EXPECT_FALSE(drone->active);
        // Stock is looked up by building ID in the building data, so it can be read without the
        // farm object.
        EXPECT_EQ(f.g.Stock(0, kWheat), 2) << "the stock of a building gone from the scene still takes them";
        f.g.Seconds(2);
    }
}

TEST(DroneTrip, PastureDronesCollectReadyLivestockOnly) {
    ProductionGame g;
    g.Store(BuildingServices::kBuildingDataKey, R"({"1":{"DroneCountLevel":1}})");
    Building_Pasture* pasture = nullptr;
    g.Launch([&](ProductionGame& w) { pasture = &w.Pasture(1, {30, 4}, {"Livestock_Hen"}); });
    // Ten ticks bring the second hen; the first came at unlock.
    g.Ticks(10);
    ASSERT_EQ(pasture->animals.size(), 2u);
    EXPECT_TRUE(g.ActiveDrones().empty()) << "no drone while the cooldowns run";
    PastureAnimal& first = *pasture->animals[0];
    PastureAnimal& second = *pasture->animals[1];
    // Ending the cooldown by hand makes only this hen ready, so a drone for the second one would
    // be wrong.
    first.collectCoolDown = 0;
    g.Seconds(1.05);
    ASSERT_EQ(g.ActiveDrones().size(), 1u) << "livestock are served on any island";
    AI_Drone* drone = first.drone.Get();
    ASSERT_NE(drone, nullptr);
    EXPECT_EQ(drone->droneType, DroneType::Pasture);
    EXPECT_FALSE(second.IsDroneWorking());

    // The player collects first: the drone goes home empty, the hen waits out its cooldown.
    first.OnCollect(nullptr);
    EXPECT_FALSE(first.IsDroneWorking());
    EXPECT_TRUE(drone->collectDone);
    for (int i = 0; i < 60 * 10 && drone->active; ++i) g.Frames(1);
    EXPECT_FALSE(drone->active);
    // The egg of a collection by hand is not credited to the pasture's stock.
    EXPECT_EQ(g.Stock(1, kEgg), 0);

    // Once ready again it gets a drone, which brings the egg home.
    first.collectCoolDown = 0;
    g.Seconds(1.05);
    AI_Drone* next = first.drone.Get();
    ASSERT_NE(next, nullptr);
    // Waits for the drops as well as the drone, since goods may still arrive after the drone has
    // delivered. The loop gives up after 20 s, or 1200 frames.
    for (int i = 0; i < 60 * 20 && (next->active || !g.ActiveDrops().empty()); ++i) g.Frames(1);
    EXPECT_FALSE(next->active);
    EXPECT_EQ(g.Stock(1, kEgg), 1);
    EXPECT_FALSE(first.CanCollect());
}
