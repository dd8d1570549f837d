// The next-goal line sends the player only to a tree or stone it can walk to: the nearest one may
// stand in a fenced yard or across water, and a line pointing there leaves a newcomer (and the
// play test that follows only the line) walking into the fence.
#include <gtest/gtest.h>

#include <vector>

#include "guide/GoalReach.h"
#include "guide/NextGoal.h"
#include "player/PlayerTestKit.h"
#include "world/PoolManager.h"
#include "world/SinglePool.h"

using namespace player_test;

TEST(NextGoalReach, TheLineNamesTheNearestTreeThePlayerCanWalkTo) {
    PlayerGame g;
    PoolManager* pools = nullptr;
    engine::SceneObject *yardTree = nullptr, *openTree = nullptr;
    g.Start(NoServices(), {3, 3}, [&](engine::Scene& scene) {
        engine::SceneObject& holder = scene.CreateObject("Pools");
        pools = &holder.AddComponent<PoolManager>();
        engine::SceneObject& poolObject = holder.CreateChild("IslandPool_Tree");
        auto& pool = poolObject.AddComponent<SinglePool>();
        yardTree = &poolObject.CreateChild("Tree_InTheYard");
        yardTree->transform().SetPosition({9.5f, 3.5f, 0});
        openTree = &poolObject.CreateChild("Tree_Open");
        openTree->transform().SetPosition({3.5f, 12.5f, 0});
        pools->treeWorldResourcePools.push_back(engine::Ref<SinglePool>(&pool));
    });
    ASSERT_TRUE(g.loaded);
    // A closed yard of fence cells, x 7..11 by y 1..5, round the nearer tree.
    std::vector<engine::CellPos> fence;
    for (int x = 7; x <= 11; ++x)
        for (int y = 1; y <= 5; ++y)
            if (x == 7 || x == 11 || y == 1 || y == 5) fence.push_back({x, y});
    g.Walls(fence);
    g.Frames(1);

    NextGoalSources sources;
    sources.pools = pools;
    sources.player = &g.player->Owner();
    EXPECT_EQ(NextGoalChooser(sources).NearestResource(true, false), yardTree)
        << "by distance alone the tree in the yard is nearer";

    GoalReach reach;
    sources.reach = &reach;
    EXPECT_EQ(NextGoalChooser(sources).NearestResource(true, false), openTree);
    const int plans = reach.Plans();
    EXPECT_EQ(plans, 2);
    reach.NextRound();
    EXPECT_EQ(NextGoalChooser(sources).NearestResource(true, false), openTree);
    EXPECT_EQ(reach.Plans(), plans) << "a verdict is kept: no plan every half second";

    // A pooled tree comes back elsewhere, outside the yard and nearest: planned again, chosen.
    yardTree->transform().SetPosition({3.5f, 6.5f, 0});
    EXPECT_EQ(NextGoalChooser(sources).NearestResource(true, false), yardTree);
    EXPECT_EQ(reach.Plans(), plans + 1);
    // With no tree to walk to, the line names none rather than one behind the fence.
    yardTree->transform().SetPosition({9.5f, 3.5f, 0});
    openTree->SetActive(false);
    EXPECT_EQ(NextGoalChooser(sources).NearestResource(true, false), nullptr);
}
