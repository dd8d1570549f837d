// Where thrown drops come to rest, read from the drops themselves once their pop-out is over: a
// drop thrown inside a small walled cell stays in that cell (the ground beyond its walls is free,
// but no walk from inside gets there), and a throw onto ground that holds only a moving body (an
// animal steps aside) lands where it was thrown, while the same body standing still turns it away.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "player/PlayerTestKit.h"
#include "save/UserDataServices.h"
#include "tables/ItemServices.h"
#include "world/DropItem.h"
#include "world/WorldComponents.h"

using namespace player_test;
using engine::Vec2;

namespace drop_throw {

/// The player stands far from every throw, so that no drop flies to it.
const Vec2 kPlayerAt{30.5f, 30.5f};
constexpr int kDrops = 40;

class DropThrowTest : public ::testing::Test {
  protected:
    /// Starts the game after `build` has placed what the throws meet.
    void Start(std::function<void(engine::Scene&)> build) {
        RegisterWorldComponents(g.registry);
        g.Start({Make<ItemServices>(), Make<UserDataServices>()}, kPlayerAt, [&](engine::Scene& scene) {
            if (build) build(scene);
            for (int i = 0; i < kDrops; ++i)
                drops.push_back(g.loader.Instantiate(scene, "DropItem", nullptr)->GetComponent<DropItem>());
        });
        ASSERT_TRUE(g.loaded);
        g.Frames(1);
    }

    /// Throws every drop from `source` `distance` away (each in a direction of its own) and
    /// returns where they lie once they have come down.
    std::vector<Vec2> Throw(Vec2 source, float distance) {
        const ItemConfig& item = g.game->launcher->GetService<ItemServices>()->GetItemConfig(1001);
        for (DropItem* d : drops) {
            d->Owner().SetActive(true);
            d->popupDistance = distance;
            d->Init(item, source, 1);
        }
        g.Frames(static_cast<int>(std::ceil(drops.front()->waitTime * 60)) + 10);
        std::vector<Vec2> out;
        for (DropItem* d : drops) out.push_back(d->transform().Position2D());
        return out;
    }

    PlayerGame g;
    std::vector<DropItem*> drops;
};

/// Blocking cells (layer 4) on the ring of cells round the rectangle `x0..x1` x `y0..y1`.
std::vector<engine::CellPos> RingAround(int x0, int y0, int x1, int y1) {
    std::vector<engine::CellPos> ring;
    for (int x = x0 - 1; x <= x1 + 1; ++x)
        for (int y = y0 - 1; y <= y1 + 1; ++y)
            if (x < x0 || x > x1 || y < y0 || y > y1) ring.push_back({x, y});
    return ring;
}

}  // namespace drop_throw

using namespace drop_throw;

TEST_F(DropThrowTest, ADropThrownInsideASmallWalledCellLandsInsideIt) {
    // Each cell is ringed by one cell of wall, with free ground beyond it; the cells stand apart.
    struct Cell {
        const char* what;
        int x0, y0, x1, y1;  ///< the free cells inside the wall
        Vec2 source;
        float distance;
    };
    const Cell cells[] = {
        {"one cell, thrown over the wall", 2, 2, 2, 2, {2.5f, 2.5f}, 2.0f},
        {"one cell, thrown into the wall", 8, 2, 8, 2, {8.5f, 2.5f}, 1.2f},
        {"one cell, from near its corner", 14, 2, 14, 2, {14.3f, 2.55f}, 1.5f},
        {"a corridor two cells long", 2, 8, 3, 8, {2.5f, 8.5f}, 2.5f},
        {"two cells square, from the middle", 8, 8, 9, 9, {9.0f, 9.0f}, 2.2f},
    };
    Start([&](engine::Scene&) {
        std::vector<engine::CellPos> walls;
        for (const Cell& c : cells) {
            const auto ring = RingAround(c.x0, c.y0, c.x1, c.y1);
            walls.insert(walls.end(), ring.begin(), ring.end());
        }
        g.Walls(walls);
    });
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(g.player->FeetBlockedAt(c.source)) << "the fixture throws from where the feet fit";
        int outside = 0;
        for (int round = 0; round < 5; ++round)
            for (Vec2 at : Throw(c.source, c.distance)) {
                const bool inside = at.x > c.x0 && at.x < c.x1 + 1 && at.y > c.y0 && at.y < c.y1 + 1;
                if (!inside && ++outside <= 3)
                    ADD_FAILURE() << "thrown from (" << c.source.x << ", " << c.source.y << "), it lands at ("
                                  << at.x << ", " << at.y << "), outside its cell";
                if (inside) {
                    EXPECT_FALSE(g.player->FeetBlockedAt(at)) << "in the wall at " << at.x << ", " << at.y;
                }
            }
    }
}

TEST_F(DropThrowTest, AThrowOntoGroundHoldingOnlyAMovingBodyLandsWhereItWasThrown) {
    // A ring of bodies round each source, just where its throws come down, leaving the source
    // itself free. A moving body (an animal on its own layer like the wild ones, or one on the
    // blocking layer that the feet meet) steps aside, so it is no reason to throw elsewhere; the
    // same ring standing still is, and turns or shortens every throw.
    struct Ring {
        const char* what;
        Vec2 source;
        int layer;
        engine::BodyType body;
        bool landsAsThrown;
    };
    constexpr float kDistance = 1.0f;
    const Ring rings[] = {
        {"animals on their own layer", {4.f, 4.f}, 15, engine::BodyType::Dynamic, true},
        {"moving bodies the feet meet", {12.f, 4.f}, 4, engine::BodyType::Dynamic, true},
        {"the same bodies standing still", {20.f, 4.f}, 4, engine::BodyType::Static, false},
    };
    Start([&](engine::Scene& scene) {
        for (const Ring& r : rings)
            for (int i = 0; i < 24; ++i) {
                const float a = 2 * 3.14159265f * static_cast<float>(i) / 24;
                engine::SceneObject& body = scene.CreateObject("Animal");
                body.SetLayer(r.layer);
                const Vec2 at = r.source + Vec2{std::cos(a), std::sin(a)} * kDistance;
                body.transform().SetPosition({at.x, at.y, 0});
                body.AddComponent<engine::Rigidbody2D>().bodyType = r.body;
                body.AddComponent<engine::CircleCollider2D>().radius = 0.15f;
            }
    });
    for (const Ring& r : rings) {
        SCOPED_TRACE(r.what);
        int moved = 0;
        for (int round = 0; round < 3; ++round)
            for (Vec2 at : Throw(r.source, kDistance)) {
                const float d = Vec2::Distance(at, r.source);
                if (r.landsAsThrown) {
                    EXPECT_NEAR(d, kDistance, 1e-3f) << "landed at (" << at.x << ", " << at.y << ")";
                }
                if (std::fabs(d - kDistance) > 1e-3f) ++moved;
            }
        if (!r.landsAsThrown) {
            EXPECT_GT(moved, 0) << "the still ring must stop the throws: the fixture shows nothing";
        }
    }
}
