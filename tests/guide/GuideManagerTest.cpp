// The tutorial pointer on a small scene: the target chosen for each step, the park position
// without one, the nearest standing tree or stone within 100 units, and the end of the tutorial.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "guide/GuideManager.h"
#include "player/Player.h"
#include "player/PlayerManager.h"
#include "production/ProductionArea.h"
#include "production/ProductionManager.h"
#include "save/UserDataServices.h"
#include "support/UserRecordAccess.h"
#include "world/IslandLinkPoint.h"
#include "world/MapManager.h"
#include "world/PoolManager.h"
#include "world/SinglePool.h"

namespace {

using engine::SceneObject;
using engine::Vec2;

/// Plot 0, the shop, island 1's link point, a tree pool and a stone pool, the player at (0, 0).
class GuideScene : public ::testing::Test {
  protected:
    // Runs anew for each test, so no test sees another's trees or progress. The links between the
    // managers are set by hand, and every target gets its own position, so the pointer's place
    // alone tells which one was chosen.
    GuideScene() {
        SceneObject& managers = scene.CreateObject("Managers");
        guide = &managers.CreateChild("GuideManager").AddComponent<GuideManager>();
        pointer = &scene.CreateObject("GuidePointer");
        guide->guideTransform.Reset(pointer);
        guide->Init();
        guide->userDataServices = &user;

        SceneObject& plots = scene.CreateObject("Plots");
        auto& production = plots.AddComponent<ProductionManager>();
        plot = &plots.CreateChild("ProductionArea_0");
        plot->transform().SetPosition({3, 4, 0});
        // The key 0 is what step 0 looks for; the island link point below is likewise filed under
        // 1 for step 2.
        production.productionAreaDIC[0].Reset(&plot->AddComponent<ProductionArea>());
        guide->productionManager.Reset(&production);

        auto& map = managers.CreateChild("MapManager").AddComponent<MapManager>();
        shop = &scene.CreateObject("Shop");
        shop->transform().SetPosition({-6, 2, 0});
        map.shopTransform.Reset(shop);
        link = &scene.CreateObject("IslandLinkPoint_1");
        link->transform().SetPosition({20, 1, 0});
        map.islandLinkPointDIC[1].Reset(&link->AddComponent<IslandLinkPoint>());
        guide->mapManager.Reset(&map);

        auto& pools = managers.CreateChild("PoolManager").AddComponent<PoolManager>();
        SceneObject& trees = scene.CreateObject("Pool_Tree_Oak");
        // The pools start empty: until a test calls Tree or Stone, step 3 has nothing to point at.
        pools.treeWorldResourcePools.emplace_back(&trees.AddComponent<SinglePool>());
        SceneObject& stones = scene.CreateObject("Pool_Stone_Grey");
        pools.stoneWorldResourcePools.emplace_back(&stones.AddComponent<SinglePool>());
        treeRoot = &trees;
        stoneRoot = &stones;
        guide->poolManager.Reset(&pools);

        auto& players = managers.CreateChild("PlayerManager").AddComponent<PlayerManager>();
        // The player is never moved, so the distance to a tree or stone is simply the length of
        // its position.
        playerObject = &scene.CreateObject("Player");
        players.player.Reset(&playerObject->AddComponent<Player>());
        guide->playerManager.Reset(&players);
    }

    SceneObject& Tree(const char* name, Vec2 at, bool active = true) {
        return Place(*treeRoot, name, at, active);
    }
    SceneObject& Stone(const char* name, Vec2 at, bool active = true) {
        return Place(*stoneRoot, name, at, active);
    }
    // The copy becomes a child of the pool's object, which is where the guide finds it. An
    // inactive one stands for a used-up copy; the reference returned lets a test compare identity
    // and not just position.
    SceneObject& Place(SceneObject& pool, const char* name, Vec2 at, bool active) {
        SceneObject& o = pool.CreateChild(name);
        o.transform().SetPosition({at.x, at.y, 0});
        o.SetActive(active);
        return o;
    }
    Vec2 PointerAt() const { return pointer->transform().Position2D(); }
    // Writes the record directly and tells nobody, so the guide notices only at its next
    // MovePointer.
    void AtStep(int step) { UserRecord(user).guideStep = step; }

    engine::Scene scene{1};
    UserDataServices user;
    // This and the pointers below do not own anything: the objects belong to the scene above.
    GuideManager* guide = nullptr;
    SceneObject* pointer = nullptr;
    SceneObject* plot = nullptr;
    SceneObject* shop = nullptr;
    SceneObject* link = nullptr;
    SceneObject* treeRoot = nullptr;
    SceneObject* stoneRoot = nullptr;
    SceneObject* playerObject = nullptr;
};

}  // namespace

TEST_F(GuideScene, EachStepPointsAtItsTargetOrParksThePointerWithoutOne) {
    Tree("Tree_Oak", {30, 0});
    struct Case {
        int step;
        // Whether the bag holds the item that step 1 asks for.
        bool item;
        int gold;
        Vec2 at;
        // The end of the expected log line, after the common prefix.
        const char* logged;
    };
    // Steps 1 and 2 appear twice, once with their condition met and once without: the item decides
    // step 1, the gold step 2. Step 7 has no target at all. A row equal to the one before it would
    // fail, because an unchanged target is not logged again.
    const Case cases[] = {
        {0, false, 10, {3, 4}, "step 0 -> ProductionArea_0"},
        {1, true, 10, {-6, 2}, "step 1 -> Shop"},
        {1, false, 10, {500, 500}, "step 1 -> none, parked at (500, 500)"},
        {2, false, 1, {20, 1}, "step 2 -> IslandLinkPoint_1"},
        {2, true, 0, {500, 500}, "step 2 -> none, parked at (500, 500)"},
        {3, false, 0, {30, 0}, "step 3 -> Tree_Oak"},
        {7, true, 10, {500, 500}, "step 7 -> none, parked at (500, 500)"},
    };
    for (const Case& c : cases) {
        // A new capture for each row, so the count of 1 covers this row's call only.
        engine::LogCapture log;
        AtStep(c.step);
        // Replaces the whole list, so an item from the row before cannot leak into this one; ten
        // slots make index 4 valid.
        UserRecord(user).userItemDatas = std::vector<UserItemData>(10);
        // Slot 4 rather than the first, so a guide that looked only at slot 0 would miss it.
        if (c.item) UserRecord(user).userItemDatas[4] = {1301, 1};
        UserRecord(user).resources = {c.gold, 0, 0};
        guide->MovePointer();
        EXPECT_EQ(PointerAt().x, c.at.x) << "step " << c.step;
        EXPECT_EQ(PointerAt().y, c.at.y) << "step " << c.step;
        EXPECT_EQ(log.Count(std::string("guide pointer: ") + c.logged), 1) << "step " << c.step;
        // Having no target moves the pointer far away but does not hide it; only the end of the
        // tutorial does that.
        EXPECT_TRUE(pointer->ActiveSelf());
    }
}

TEST_F(GuideScene, TheTargetIsLoggedOnlyWhenItChanges) {
    engine::LogCapture log;
    for (int i = 0; i < 5; ++i) guide->MovePointer();
    AtStep(1);
    for (int i = 0; i < 5; ++i) guide->MovePointer();
    // One line for the first call and one for the change to step 1; the other eight calls repeat a
    // known target and stay silent.
    EXPECT_EQ(log.Count("guide pointer: "), 2);
}

TEST_F(GuideScene, StepThreeTakesTheNearestStandingTreeOrStoneStrictlyWithinAHundredUnits) {
    AtStep(3);
    // Exactly 100 units away, so it separates "less than" from "at most"; the stone at 150 is
    // plainly out of reach.
    Tree("AtTheEdge", {100, 0});
    Stone("Far", {0, -150});
    guide->MovePointer();
    EXPECT_EQ(guide->guideTarget.Get(), nullptr) << "100 units away is not pointed at";
    EXPECT_EQ(PointerAt().x, 500);

    // The copies stay in the scene for the rest of the test, so each later one must be nearer than
    // this to be chosen.
    SceneObject& near = Tree("JustInside", {99.9f, 0});
    guide->MovePointer();
    EXPECT_EQ(guide->guideTarget.Get(), &near);

    // A used-up copy waiting in its pool is not where the player should go.
    Stone("Waiting", {1, 1}, false);
    guide->MovePointer();
    EXPECT_EQ(guide->guideTarget.Get(), &near);

    // On equal distances the tree, met first, wins over the stone.
    SceneObject& tree = Tree("Tree5", {0, 5});
    Stone("Stone5", {5, 0});
    guide->MovePointer();
    EXPECT_EQ(guide->guideTarget.Get(), &tree);
    // At 4 units it beats the tree at 5: the tree's advantage holds only for equal distances.
    SceneObject& stone = Stone("Stone4", {0, -4});
    guide->MovePointer();
    EXPECT_EQ(guide->guideTarget.Get(), &stone);
    EXPECT_EQ(PointerAt().y, -4);
}

TEST_F(GuideScene, OverAtStartThePointerIsHiddenAndNothingTicks) {
    // Set before InitGuide, which must read it itself: no MovePointer follows here.
    UserRecord(user).guideComplete = true;
    guide->InitGuide();
    EXPECT_FALSE(pointer->ActiveSelf());
    EXPECT_FALSE(guide->guideDB.IsActive());
}

TEST_F(GuideScene, TheFirstTickAfterTheTutorialEndsHidesThePointerForGood) {
    // The tutorial is still running at this point, so the two checks below prove that the pointer
    // and its ticking were on before they are seen to stop.
    guide->InitGuide();
    EXPECT_TRUE(guide->guideDB.IsActive());
    EXPECT_TRUE(pointer->ActiveSelf());
    UserRecord(user).guideStep = 4;
    UserRecord(user).guideComplete = true;
    // Called directly instead of waiting for a tick. The changed record alone does nothing; this
    // call sees the flag, hides the pointer and stops the ticking.
    guide->MovePointer();
    EXPECT_FALSE(pointer->ActiveSelf());
    EXPECT_FALSE(guide->guideDB.IsActive());
}
