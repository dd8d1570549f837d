// Where drops land: always on ground the player can walk to. A small walled island with the real
// player, a closed yard behind a fence, open water beyond the shore's blocking cells and a stone's
// solid base; drops thrown from sources right beside each must all end where the player's feet
// fit and a walk from the player reaches.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "player/PlayerTestKit.h"
#include "save/UserDataServices.h"
#include "tables/ItemServices.h"
#include "world/DropItem.h"
#include "world/DropLanding.h"
#include "world/Walkability.h"
#include "world/WorldComponents.h"

using namespace player_test;
using engine::Vec2;

namespace {

// The island: ground cells x 0..11, y 0..11 inside a ring of blocking cells (the water by the
// shore); the yard y 8..11 lies behind the fence row y = 7 and has no gate. Beyond the ring is
// open water: nothing blocks there, but no walk gets there either.
constexpr int kSize = 12;
constexpr int kFenceRow = 7;
const Vec2 kStoneAt{8.5f, 3.0f};
const Vec2 kPlayerAt{2.5f, 2.5f};

class DropLandingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterWorldComponents(g.registry);
        g.Start({Make<ItemServices>(), Make<UserDataServices>()}, kPlayerAt, [this](engine::Scene& scene) {
            std::vector<engine::CellPos> walls;
            for (int i = -1; i <= kSize; ++i)
                walls.insert(walls.end(), {{i, -1}, {i, kSize}, {-1, i}, {kSize, i}});
            for (int x = 0; x < kSize; ++x) walls.push_back({x, kFenceRow});
            g.Walls(walls);
            // A stone's base: solid on the blocking layer, as the stone templates have it.
            engine::SceneObject& stone = scene.CreateObject("Stone");
            stone.transform().SetPosition({kStoneAt.x, kStoneAt.y, 0});
            engine::SceneObject& base = stone.CreateChild("Base");
            base.SetLayer(4);
            auto& box = base.AddComponent<engine::BoxCollider2D>();
            box.size = {0.62f, 0.3f};
            box.offset = {0, 0.14f};
            stoneObject = &stone;
            drop = g.loader.Instantiate(scene, "DropItem", nullptr)->GetComponent<DropItem>();
        });
        ASSERT_TRUE(g.loaded);
        ASSERT_NE(drop, nullptr);
        g.Frames(1);
        Flood();
    }

    /// Every point of a 0.05 grid the player's feet reach from where it stands, stepping to
    /// neighbours where the feet fit (the true feet, without any margin).
    void Flood() {
        reached.assign(kCells * kCells, false);
        std::vector<int> open{Index(kPlayerAt)};
        reached[open[0]] = true;
        while (!open.empty()) {
            const int i = open.back();
            open.pop_back();
            const int x = i % kCells, y = i / kCells;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= kCells || ny >= kCells) continue;
                    const int n = ny * kCells + nx;
                    if (reached[n] || g.player->FeetBlockedAt(Point(nx, ny))) continue;
                    reached[n] = true;
                    open.push_back(n);
                }
        }
    }
    /// Whether the player walks to `p`: its feet fit there, beside a grid point the flood reached.
    bool Reachable(Vec2 p) const {
        if (g.player->FeetBlockedAt(p)) return false;
        const int x0 = static_cast<int>(std::floor((p.x - kOrigin) / kStep));
        const int y0 = static_cast<int>(std::floor((p.y - kOrigin) / kStep));
        for (int x = x0; x <= x0 + 1; ++x)
            for (int y = y0; y <= y0 + 1; ++y)
                if (x >= 0 && y >= 0 && x < kCells && y < kCells && reached[y * kCells + x] &&
                    !g.player->FeetBlockedAt((Point(x, y) + p) * 0.5f))
                    return true;
        return false;
    }

    static constexpr float kStep = 0.05f;
    static constexpr float kOrigin = -2.f;
    static constexpr int kCells = static_cast<int>((kSize + 4) / kStep);
    static Vec2 Point(int x, int y) { return {kOrigin + x * kStep, kOrigin + y * kStep}; }
    static int Index(Vec2 p) {
        return static_cast<int>(std::lround((p.y - kOrigin) / kStep)) * kCells +
               static_cast<int>(std::lround((p.x - kOrigin) / kStep));
    }

    PlayerGame g;
    DropItem* drop = nullptr;
    engine::SceneObject* stoneObject = nullptr;
    std::vector<bool> reached;
};

}  // namespace

TEST_F(DropLandingTest, TheFixtureHasUnreachableGroundNextToEverySource) {
    EXPECT_TRUE(Reachable({4.5f, 6.5f}));
    EXPECT_FALSE(Reachable({4.5f, 8.5f})) << "the yard behind the fence";
    EXPECT_FALSE(Reachable({4.5f, -1.6f})) << "the water beyond the shore";
    EXPECT_FALSE(Reachable({kStoneAt.x, kStoneAt.y + 0.15f})) << "the stone's base";
    EXPECT_TRUE(Reachable({kStoneAt.x, kStoneAt.y - 0.4f}));
}

TEST_F(DropLandingTest, EveryDropLandsWhereThePlayerWalksTo) {
    struct Case {
        const char* what;
        Vec2 source;
        float popupDistance;
    };
    const Case cases[] = {
        {"by the fence", {4.5f, 6.7f}, 0.5f},
        {"by the fence, thrown far", {4.5f, 6.7f}, 1.5f},
        {"in the fence's corner", {0.3f, 6.7f}, 1.0f},
        {"on the shore", {4.5f, 0.3f}, 0.5f},
        {"on the shore, thrown far", {4.5f, 0.3f}, 1.5f},
        {"a shore corner", {11.7f, 0.3f}, 1.0f},
        {"below the stone", {kStoneAt.x, kStoneAt.y - 0.3f}, 0.5f},
        {"pressed to the fence (feet do not fit at the source)", {6.5f, 6.9f}, 0.5f},
    };
    const ItemConfig& item = g.game->launcher->GetService<ItemServices>()->GetItemConfig(1001);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drop->popupDistance = c.popupDistance;
        int unreachable = 0;
        for (int i = 0; i < 200; ++i) {
            drop->Init(item, c.source, 1);
            const Vec2 at = drop->startForPosition.xy();
            if (!Reachable(at)) {
                ++unreachable;
                ADD_FAILURE() << "a drop from (" << c.source.x << ", " << c.source.y << ") lands at (" << at.x
                              << ", " << at.y << ")";
                if (unreachable > 3) break;
            }
            EXPECT_LE(Vec2::Distance(at, c.source), c.popupDistance + 0.6f) << "it stays near its source";
        }
    }
}

TEST_F(DropLandingTest, ADropFromAStoneIsNotKeptOffTheStoneItCameFrom) {
    // The source's own base does not count: the drops of a felled stone spread all round it.
    drop->popupDistance = 0.5f;
    const ItemConfig& item = g.game->launcher->GetService<ItemServices>()->GetItemConfig(1001);
    bool north = false;
    for (int i = 0; i < 100; ++i) {
        drop->Init(item, kStoneAt, 1, stoneObject);
        const Vec2 at = drop->startForPosition.xy();
        EXPECT_NEAR(Vec2::Distance(at, kStoneAt), 0.5f, 1e-3f) << "thrown as far as ever";
        north = north || at.y > kStoneAt.y + 0.3f;
    }
    EXPECT_TRUE(north);
}

TEST_F(DropLandingTest, OpenGroundKeepsTheThrowItWasGiven) {
    // Where nothing is in the way the landing is the random throw itself, so play on open
    // ground is unchanged.
    const Walkability walk(g.player->Owner(), Walkability::kPlanningMargin);
    for (Vec2 wanted : {Vec2{5.f, 4.f}, Vec2{5.4f, 3.6f}, Vec2{4.6f, 4.3f}})
        EXPECT_EQ(drop_landing::Landing(walk, {5.f, 3.8f}, wanted), wanted);
}
