// The physics of a busy late-game world: 400 trees and stones (static circles and boxes on layer
// 10), 60 wild animals wandering as dynamic bodies (layer 15), 300 drops lying about as static
// triggers, a 200 x 200 tile collider along the coast of an island, and the player walking with a
// solid body and a trigger that sees all of it. Target for one fixed step: well under 1 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TilemapCollider2D.h"
#include "engine/render/TileMap.h"

namespace {

using namespace engine;

constexpr int kMapSize = 200;
constexpr float kCentre = kMapSize * 0.5f;

/// The island's edge at angle `a`: a wobbly circle.
float CoastRadius(float a) {
    return 70 + 8 * std::sin(3 * a) + 5 * std::cos(7 * a);
}

bool IsLand(int x, int y) {
    const float dx = x + 0.5f - kCentre, dy = y + 0.5f - kCentre;
    return std::sqrt(dx * dx + dy * dy) < CoastRadius(std::atan2(dy, dx));
}

struct Counter : Component {
    int began = 0, ended = 0;
    void ContactBegan(Collider&) override { ++began; }
    void ContactEnded(Collider&) override { ++ended; }
};

struct BusyWorld {
    Scene scene{7};
    PhysicsWorld world{scene};
    std::mt19937 rng{42};
    std::vector<Rigidbody2D*> animals;
    Rigidbody2D* player = nullptr;
    Counter* counter = nullptr;
    TileMap* coast = nullptr;
    int step = 0;

    /// `waterTiles`: every water cell holds a blocking tile, not only a ring along the coast.
    explicit BusyWorld(bool waterTiles) {
        SceneObject& map = scene.CreateObject("tile_Collider");
        coast = &map.AddComponent<TileMap>();
        for (int y = 0; y < kMapSize; ++y)
            for (int x = 0; x < kMapSize; ++x) {
                if (IsLand(x, y)) continue;
                bool nearLand = waterTiles;
                for (int dy = -2; dy <= 2 && !nearLand; ++dy)
                    for (int dx = -2; dx <= 2 && !nearLand; ++dx) nearLand = IsLand(x + dx, y + dy);
                if (nearLand) coast->SetTile(x, y, "Block");
            }
        map.AddComponent<TilemapCollider2D>();

        for (int i = 0; i < 400; ++i) {
            SceneObject& o = scene.CreateObject(i % 2 ? "Stone" : "Tree");
            o.SetLayer(10);
            o.transform().SetPosition(Vec3(LandPoint()));
            if (i % 2)
                o.AddComponent<BoxCollider2D>().size = {0.7f, 0.5f};
            else
                o.AddComponent<CircleCollider2D>().radius = 0.35f;
        }
        for (int i = 0; i < 300; ++i) {
            SceneObject& o = scene.CreateObject("DropItem");
            o.SetTag("WorldItem");
            o.transform().SetPosition(Vec3(LandPoint()));
            auto& c = o.AddComponent<BoxCollider2D>();
            c.size = {0.4f, 0.4f};
            c.isTrigger = true;
        }
        for (int i = 0; i < 60; ++i) {
            SceneObject& o = scene.CreateObject("Rabbit");
            o.SetLayer(15);
            o.transform().SetPosition(Vec3(LandPoint()));
            animals.push_back(&o.AddComponent<Rigidbody2D>());
            o.AddComponent<CircleCollider2D>().radius = 0.3f;
        }
        SceneObject& p = scene.CreateObject("Player");
        p.transform().SetPosition({kCentre, kCentre, 0});
        player = &p.AddComponent<Rigidbody2D>();
        p.AddComponent<CircleCollider2D>().radius = 0.3f;
        auto& trigger = p.AddComponent<CircleCollider2D>();
        trigger.radius = 0.8f;
        trigger.isTrigger = true;
        counter = &p.AddComponent<Counter>();
    }

    Vec2 LandPoint() {
        std::uniform_real_distribution<float> d(0, kMapSize);
        while (true) {
            const Vec2 v{d(rng), d(rng)};
            if (IsLand(static_cast<int>(v.x), static_cast<int>(v.y))) return v;
        }
    }

    /// What the game does around a step: the player walks a wide loop toward the coast and back,
    /// animals pick a new way now and then.
    void Drive() {
        const float t = step * Time::kFixedStep;
        player->SetVelocity({5 * std::cos(t * 0.2f), 5 * std::sin(t * 0.31f)});
        std::uniform_real_distribution<float> turn(0, 6.2831853f);
        for (size_t i = 0; i < animals.size(); ++i)
            if ((step + static_cast<int>(i) * 7) % 90 == 0) {
                const float a = turn(rng);
                animals[i]->SetVelocity({1.5f * std::cos(a), 1.5f * std::sin(a)});
            }
        ++step;
    }
};

void BM_BusyWorldPhysicsStep(benchmark::State& state) {
    BusyWorld w(state.range(0) != 0);
    for (int i = 0; i < 100; ++i) {  // settle in
        w.Drive();
        w.world.FixedStep(Time::kFixedStep);
    }
    for (auto _ : state) {
        w.Drive();
        w.world.FixedStep(Time::kFixedStep);
    }
    state.counters["tiles"] = static_cast<double>(w.coast->TileCount());
    state.counters["contacts"] = benchmark::Counter(w.counter->began, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BusyWorldPhysicsStep)->ArgName("allWater")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The animals' obstacle rays (one per animal) and a spawn pass of 0.5 circles over 200 cells.
void BM_BusyWorldQueries(benchmark::State& state) {
    BusyWorld w(false);
    w.world.FixedStep(Time::kFixedStep);
    std::vector<Vec2> cells;
    for (int i = 0; i < 200; ++i) cells.push_back(w.LandPoint());
    size_t found = 0;
    for (auto _ : state) {
        for (Rigidbody2D* a : w.animals) {
            const Vec2 v = a->Velocity().Normalized();
            found +=
                w.world.RayCastAll(a->Position(), v.x == 0 && v.y == 0 ? Vec2{1, 0} : v, 1, 1u << 15).size();
        }
        for (Vec2 c : cells) found += w.world.OverlapCircleAll(c, 0.5f, 1u << 10).size();
    }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_BusyWorldQueries)->Unit(benchmark::kMicrosecond);

// Opening an island: 30 blocking tiles removed, then the step that follows (the outline is made
// again in it).
void BM_IslandOpening(benchmark::State& state) {
    BusyWorld w(state.range(0) != 0);
    std::vector<CellPos> gap;
    for (int y = 0; y < kMapSize && gap.size() < 30; ++y)
        for (int x = 0; x < kMapSize && gap.size() < 30; ++x)
            if (w.coast->HasTile(x, y) && x > 90) gap.push_back({x, y});
    w.world.FixedStep(Time::kFixedStep);
    for (auto _ : state) {
        for (CellPos c : gap) w.coast->RemoveTile(c);
        w.Drive();
        w.world.FixedStep(Time::kFixedStep);
        state.PauseTiming();
        for (CellPos c : gap) w.coast->SetTile(c, "Block");
        w.Drive();
        w.world.FixedStep(Time::kFixedStep);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_IslandOpening)->ArgName("allWater")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
