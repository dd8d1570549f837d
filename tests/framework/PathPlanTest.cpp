// Walks planned to a point inside a wall (a script's or the autoplayer's goal standing on blocking
// cells, a drop pressed into a fence): the plan may end beside the wall, or find no way, but no
// stretch of it, its last point included, may lead the feet into what blocks them.
#include <gtest/gtest.h>

#include <vector>

#include "player/PathFinder.h"
#include "player/PlayerTestKit.h"

using namespace player_test;
using engine::Vec2;

namespace path_plan {

// A solid block of 3 x 3 cells at (10..12, 10..12) and a thin fence at x = 20, y = 4..16.
std::vector<engine::CellPos> Walls() {
    std::vector<engine::CellPos> cells;
    for (int x = 10; x <= 12; ++x)
        for (int y = 10; y <= 12; ++y) cells.push_back({x, y});
    for (int y = 4; y <= 16; ++y) cells.push_back({20, y});
    return cells;
}

}  // namespace path_plan

TEST(PathPlan, AWalkToAPointInsideAWallNeverPlansThroughBlockedFeet) {
    struct Case {
        const char* what;
        Vec2 from, goal;
        bool reachable;  ///< a plan must be found (the goal is touched from beside the wall)
    };
    const Case cases[] = {
        {"just inside the block's face", {6.f, 11.5f}, {10.1f, 11.5f}, true},
        {"inside the block's corner", {6.f, 6.f}, {10.1f, 10.1f}, true},
        {"the middle of the block", {6.f, 11.5f}, {11.5f, 11.5f}, false},
        {"inside the fence, near its far face", {17.f, 10.f}, {20.9f, 10.f}, true},
        {"inside the fence, from beside it", {19.7f, 10.f}, {20.1f, 10.f}, true},
        {"inside the block, from beside it", {9.7f, 11.f}, {10.1f, 11.f}, true},
    };
    PlayerGame g;
    g.Start(NoServices(), {3, 3});
    ASSERT_TRUE(g.loaded);
    g.Walls(path_plan::Walls());
    g.Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(g.player->FeetBlockedAt(c.from)) << "the fixture starts where the feet fit";
        ASSERT_TRUE(g.player->FeetBlockedAt(c.goal)) << "the fixture's goal is in the wall";
        const std::vector<Vec2> path = PathFinder::FindPath(*g.player, c.from, c.goal, nullptr);
        if (c.reachable) {
            ASSERT_FALSE(path.empty()) << "a way to beside the wall exists";
        }
        Vec2 at = c.from;
        for (Vec2 next : path) {
            const int steps = static_cast<int>(Vec2::Distance(at, next) / 0.05f) + 1;
            for (int i = 1; i <= steps; ++i) {
                const Vec2 p = at + (next - at) * (static_cast<float>(i) / static_cast<float>(steps));
                if (g.player->FeetBlockedAt(p)) {
                    ADD_FAILURE() << "the plan leads the feet into the wall at (" << p.x << ", " << p.y
                                  << ") on its way to (" << next.x << ", " << next.y << ")";
                    break;
                }
            }
            at = next;
        }
        if (!path.empty()) {
            EXPECT_LE(Vec2::Distance(path.back(), c.goal), 1.0f)
                << "it ends beside the goal, where it is touched";
        }
    }
}
