// No walking on water: the player, on the shipped level's water edges, is pushed with the stick
// toward the water (straight at it and slanting along it) from every shore cell of all six
// islands and from every jetty, and its feet must stay on what is drawn as land: the sand inside
// the shore tiles' water line, a jetty's planks, a bridge's deck.
//
// What is land is read from the level itself: the shore layer's tiles say which sides of each
// cell face water (Shore_S, Shore_NE, Shore_SW_In ...), the fishing spots say where the jetties
// stand. Only the art's measures are written here: the shore tiles draw their water line 40 px
// (of 128) in from the side they face, and the jetty's picture (1 x 1.5 units, standing on its
// bottom middle) has its planks and end beam at x 16..112 px and y 6..152 px from its top.
// What blocks is built from the level as the game builds it: its blocking cells and its water
// edge boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/render/TileMap.h"
#include "player/PlayerTestKit.h"
#include "support/GameRun.h"
#include "world/LevelBuilder.h"

using namespace player_test;
using engine::Json;
using engine::Vec2;
namespace fs = std::filesystem;

namespace shore_walk {

constexpr float kWaterLine = 40.f / 128.f;
constexpr float kJettyLeft = 16.f / 128.f, kJettyRight = 112.f / 128.f;
constexpr float kJettyTop = 6.f / 128.f, kJettyBottom = 152.f / 128.f, kJettyHeight = 1.5f;
/// The water edges hold the feet a hair inside the line; contact solving may let them sink a hair.
constexpr float kTolerance = 0.02f;
/// How long each push lasts: from a cell's middle to its side, and some way along it.
constexpr int kPushFrames = 45;

/// The level with only what the test needs: the shore and path tiles, the blocking cells and the
/// water edge boxes, in a content folder of its own.
void WriteEdgesLevel(const TempDir& dir, std::vector<Vec2>& jetties) {
    const fs::path shipped = fs::path(TARNWICK_SOURCE_DIR) / "content" / "level" / "Level.json";
    Json map = Json::parse(ReadTextFile(shipped));
    const float height = map["height"].get<float>();
    const float cell = map["tilewidth"].get<float>();
    Json kept = Json::array();
    std::function<void(const Json&)> walk = [&](const Json& layers) {
        for (const Json& layer : layers) {
            const std::string name = layer.value("name", "");
            if (layer["type"] == "group") {
                walk(layer["layers"]);
            } else if (name == "tile_Shore" || name == "tile_Path") {
                kept.push_back(layer);
            } else if (name == "tile_Collider") {
                Json blocking = layer;
                blocking["properties"] = Json::array({{{"name", "layer"}, {"type", "int"}, {"value", 4}},
                                                      {{"name", "components"},
                                                       {"type", "string"},
                                                       {"value", R"([{"type": "TilemapCollider2D"}])"}}});
                kept.push_back(blocking);
            } else if (name == "WaterEdges") {
                kept.push_back(layer);
            } else if (name == "FishingPoints") {
                for (const Json& o : layer["objects"])
                    if (o["name"].get<std::string>().rfind("FishingPoint_", 0) == 0)
                        jetties.push_back({o["x"].get<float>() / cell, height - o["y"].get<float>() / cell});
            }
        }
    };
    walk(map["layers"]);
    map["layers"] = kept;
    dir.Write("level/Edges.json", map.dump());
}

class ShoreWalk : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteEdgesLevel(level, jetties);
        LevelBuilder::RegisterComponents(g.registry);
        g.Start(NoServices(), {0, 0}, [this](engine::Scene& scene) {
            std::vector<std::string> problems;
            root = LevelBuilder::Build(scene, g.loader, level.Path(), "Edges", &problems);
            for (const std::string& p : problems) ADD_FAILURE() << p;
        });
        ASSERT_TRUE(g.loaded);
        ASSERT_NE(root, nullptr);
        shore = Tiles("tile_Shore");
        path = Tiles("tile_Path");
        ASSERT_NE(shore, nullptr);
        ASSERT_NE(path, nullptr);
        g.Frames(1);
    }

    engine::TileMap* Tiles(const std::string& name) {
        engine::SceneObject* o = root->Find(name);
        return o ? o->GetComponent<engine::TileMap>() : nullptr;
    }

    /// The name of a shore tile without its folder and extension ("Shore_SW_In"), "" for none.
    std::string ShoreTile(engine::CellPos c) const {
        if (!shore->HasTile(c)) return "";
        const std::string& t = shore->GetTile(c);
        return fs::path(t).stem().string();
    }

    /// Whether `p` is on a jetty's planks.
    bool OnJetty(Vec2 p) const {
        for (Vec2 j : jetties) {
            const float left = j.x - 0.5f, top = j.y + kJettyHeight;
            if (p.x >= left + kJettyLeft - kTolerance && p.x <= left + kJettyRight + kTolerance &&
                p.y <= top - kJettyTop + kTolerance && p.y >= top - kJettyBottom - kTolerance)
                return true;
        }
        return false;
    }

    /// Whether `p` is on drawn land: sand inside its tile's water line, a jetty or a bridge deck.
    bool OnLand(Vec2 p) const {
        if (OnJetty(p)) return true;
        const engine::CellPos c{static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))};
        if (path->HasTile(c) && path->GetTile(c).find("Bridge_") != std::string::npos) return true;
        if (!shore->HasTile(c)) return false;
        const std::string tile = ShoreTile(c);
        if (tile.rfind("Shore_", 0) != 0) return true;  // sand all over
        const std::string sides = tile.substr(6, tile.find('_', 6) - 6);
        const Vec2 f{p.x - static_cast<float>(c.x), p.y - static_cast<float>(c.y)};
        // The corner of the cell toward the sides named: (1, 1) for NE, (0, 0) for SW.
        const Vec2 corner{sides.find('E') != std::string::npos ? 1.f : 0.f,
                          sides.find('N') != std::string::npos ? 1.f : 0.f};
        if (Inner(tile)) return Vec2::Distance(f, corner) >= kWaterLine - kTolerance;  // a bite of water
        // A side, or an outer corner taken as sand inside both its water lines (its drawn coast
        // rounds the corner's tip off further than the square blocking cells follow).
        const float line = kWaterLine - kTolerance;
        for (char side : sides) {
            const bool dry = side == 'N'   ? f.y <= 1 - line
                             : side == 'S' ? f.y >= line
                             : side == 'E' ? f.x <= 1 - line
                                           : f.x >= line;
            if (!dry) return false;
        }
        return true;
    }

    static bool Inner(const std::string& tile) {
        return tile.size() > 3 && tile.compare(tile.size() - 3, 3, "_In") == 0;
    }

    /// Puts the player at `from`, holds the stick toward `direction` and checks every frame.
    void Push(Vec2 from, Vec2 direction, const std::string& what) {
        g.player->PlayerStop();
        g.player->rb->SetVelocity({0, 0});
        g.player->transform().SetPosition({from.x, from.y, 0});
        g.Frames(1);
        for (int i = 0; i < kPushFrames; ++i) {
            g.player->PlayerMove(direction.Normalized());
            g.Frames(1);
            const Vec2 at = g.Position();
            if (!OnLand(at)) {
                if (++wet <= 12)
                    ADD_FAILURE() << what << ": pushed from (" << from.x << ", " << from.y << ") toward ("
                                  << direction.x << ", " << direction.y
                                  << "), the feet stand in the water at (" << at.x << ", " << at.y << ")";
                return;
            }
        }
        ++pushes;
    }

    static Vec2 Toward(char side) {
        switch (side) {
            case 'N':
                return {0, 1};
            case 'S':
                return {0, -1};
            case 'E':
                return {1, 0};
            default:
                return {-1, 0};
        }
    }

    TempDir level;
    PlayerGame g;
    engine::SceneObject* root = nullptr;
    engine::TileMap* shore = nullptr;
    engine::TileMap* path = nullptr;
    std::vector<Vec2> jetties;
    int wet = 0, pushes = 0;
};

}  // namespace shore_walk

using namespace shore_walk;

TEST_F(ShoreWalk, TheFeetStayOnLandAlongEveryShore) {
    int cells = 0, skipped = 0;
    shore->ForEachTile([&](engine::CellPos c, const std::string&) {
        const std::string tile = ShoreTile(c);
        if (tile.rfind("Shore_", 0) != 0) return;
        ++cells;
        const Vec2 middle{c.x + 0.5f, c.y + 0.5f};
        // A building, a fence or a closed deck on the cell: nobody stands there.
        if (g.player->FeetBlockedAt(middle)) {
            ++skipped;
            return;
        }
        const std::string sides = tile.substr(6, tile.find('_', 6) - 6);
        const bool inner = Inner(tile);
        const std::string where = tile + " at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
        if (inner) {
            Push(middle, Toward(sides[0]) + Toward(sides[1]), where);
            return;
        }
        for (char side : sides) {
            const Vec2 out = Toward(side);
            const Vec2 along{out.y, -out.x};
            Push(middle, out, where);
            Push(middle, out + along * 0.7f, where);
            Push(middle, out - along * 0.7f, where);
        }
        if (sides.size() == 2) Push(middle, Toward(sides[0]) + Toward(sides[1]), where);
    });
    EXPECT_GT(cells, 300) << "the six islands' shores";
    EXPECT_LT(skipped, cells / 4) << "most shore cells are walked";
    EXPECT_EQ(wet, 0) << wet << " pushes put the feet in the water, of " << pushes + wet;
}

TEST_F(ShoreWalk, TheFeetStayOnEveryJetty) {
    ASSERT_GE(jetties.size(), 6u) << "a jetty on each island";
    for (Vec2 j : jetties) {
        // Out on the planks, just above their far end, and where they meet the shore.
        const std::string where = "the jetty at (" + std::to_string(j.x) + ", " + std::to_string(j.y) + ")";
        for (Vec2 from : {Vec2{j.x, j.y + 0.55f}, Vec2{j.x, j.y + 1.2f}})
            for (Vec2 d : {Vec2{0, -1}, Vec2{1, 0}, Vec2{-1, 0}, Vec2{1, -1}, Vec2{-1, -1}, Vec2{1, -0.3f},
                           Vec2{-1, -0.3f}}) {
                ASSERT_FALSE(g.player->FeetBlockedAt(from)) << where;
                Push(from, d, where);
            }
    }
    EXPECT_EQ(wet, 0) << wet << " pushes put the feet in the water, of " << pushes + wet;
}
