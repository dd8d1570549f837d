/*
 * Exercises the tile map from its cell data up to drawn pixels. The first tests work on a bare
 * scene and check bounds, change events and coordinate conversion, then a template is loaded
 * through the component registry. The last test renders to an offscreen device and reads pixels
 * back, drawing again after each change to the map.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/TemplateLoader.h"
#include "engine/platform/EngineComponents.h"
#include "engine/render/Camera.h"
#include "engine/render/SdlDrawDevice.h"
#include "engine/render/TileMap.h"

using namespace engine;
using namespace engine::testing;

TEST(RenderTileMap, RemovingTilesShrinksTheBoundsAndIsPublished) {
    Scene scene;
    TileMap& map = scene.CreateObject("tile_Collider").AddComponent<TileMap>();
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 3; ++y) map.SetTile(x, y, "Tiles/Block");
    EXPECT_EQ(map.TileCount(), 12u);
    CellBounds b = map.GetCellBounds();
    // The maximum sides are exclusive: the last filled cell is (3, 2), and the box reads 4 and 3.
    EXPECT_EQ((std::array<int, 4>{b.xMin, b.yMin, b.xMax, b.yMax}), (std::array<int, 4>{0, 0, 4, 3}));

    std::vector<TileChange> changes;
    // Subscribing after the fill keeps the twelve SetTile calls out of the list, so it holds
    // removals only.
    auto sub = map.TileChanges().Subscribe([&](const TileChange& c) { changes.push_back(c); });
    EXPECT_TRUE(map.RemoveTile(1, 1));
    EXPECT_FALSE(map.HasTile(1, 1));
    EXPECT_FALSE(map.RemoveTile(1, 1)) << "already gone";
    EXPECT_EQ(map.GetCellBounds().xMax, 4) << "an inner cell leaves the box as it was";
    for (int y = 0; y < 3; ++y) map.RemoveTile(3, y);  // the right column goes
    b = map.GetCellBounds();
    EXPECT_EQ((std::array<int, 4>{b.xMin, b.yMin, b.xMax, b.yMax}), (std::array<int, 4>{0, 0, 3, 3}));
    // One inner cell plus three in the right column make four changes. The second RemoveTile(1, 1)
    // returned false and published nothing.
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_EQ(changes[0].cell, (CellPos{1, 1}));
    EXPECT_FALSE(changes[0].present);
    map.ClearAllTiles();
    EXPECT_TRUE(map.GetCellBounds().Empty());
    EXPECT_EQ(map.GetTile({0, 0}), "");
}

TEST(RenderTileMap, CellsAndWorldPointsConvert) {
    Scene scene;
    SceneObject& o = scene.CreateObject("Ground");
    o.transform().SetPosition({-10, 5, 0});
    TileMap& map = o.AddComponent<TileMap>();
    map.SetTile(-2, 3, "Tiles/Grass");
    // A cell's world point is its lower left corner, offset by the object's position: -10 - 2 =
    // -12 and 5 + 3 = 8. The centre lies half a unit further on both axes.
    EXPECT_EQ(map.CellToWorld({-2, 3}), (Vec3{-12, 8, 0}));
    EXPECT_EQ(map.GetCellCenterWorld({-2, 3}), (Vec3{-11.5f, 8.5f, 0}));
    EXPECT_EQ(map.WorldToCell({-11.99f, 8.01f, 0}), (CellPos{-2, 3}));
    // Relative to the object x is -2.01, which floors to -3. Cutting off the fraction would give
    // -2, the wrong cell.
    EXPECT_EQ(map.WorldToCell({-12.01f, 8, 0}), (CellPos{-3, 3})) << "negative cells round down";
    EXPECT_EQ(map.GetTile({-2, 3}), "Tiles/Grass");
    CellBounds b = map.GetCellBounds();
    EXPECT_TRUE(b.Contains({-2, 3}));
    EXPECT_EQ(b.Width(), 1);
}

TEST(RenderTileMap, ReadFromTemplateRowsTopFirst) {
    ComponentRegistry registry;
    RegisterEngineComponents(registry);
    TemplateLoader loader({&registry, nullptr});
    Scene scene;
    SceneObject* o = loader.Build(scene, Json::parse(R"({"name": "Island", "components": [{"type": "TileMap",
        "drawEnabled": false, "sortingOrder": -5,
        "grid": {"origin": [10, 0], "palette": ["", "Tiles/Sand", "Tiles/Grass"], "rows": [[1, 1], [0, 2]]},
        "tiles": [[0, 0, "Tiles/Water"]]}]})"),
                                  nullptr, "Island.json");
    TileMap* map = o->GetComponent<TileMap>();
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->drawEnabled);
    EXPECT_EQ(map->sortingOrder, -5);
    // The origin is the lower left cell of the grid, and the first of the two rows lands on top,
    // at y = 1. The numbers index the palette, where entry 0 leaves its cell without a tile, as at
    // (10, 0).
    EXPECT_EQ(map->GetTile({10, 1}), "Tiles/Sand");
    EXPECT_EQ(map->GetTile({11, 1}), "Tiles/Sand");
    EXPECT_FALSE(map->HasTile(10, 0));
    EXPECT_EQ(map->GetTile({11, 0}), "Tiles/Grass");
    // The "tiles" list is placed by absolute cell and ignores the grid's origin.
    EXPECT_EQ(map->GetTile({0, 0}), "Tiles/Water");
}

TEST(RenderTileMap, DrawsOnlyWhenSwitchedOnAndRemovedCellsVanish) {
    TempContent content;
    content.WriteSvg("Tiles/Grass", 128, 128, "#7CC46A");
    FrontScene fs(256, 256, content.Root());
    Camera& cam = fs.scene.CreateObject("Camera").AddComponent<Camera>();
    // Half the view height is one unit, so 256 pixels show two units and each cell covers 128
    // pixels. The four cells around the origin fill the picture exactly.
    cam.orthographicSize = 1;
    cam.backgroundColor = {0, 0, 0, 1};
    TileMap& map = fs.scene.CreateObject("Ground").AddComponent<TileMap>();
    for (int x = -1; x < 1; ++x)
        for (int y = -1; y < 1; ++y) map.SetTile(x, y, "Tiles/Grass");
    std::string error;
    auto device = SdlDrawDevice::Offscreen(256, 256, error);
    ASSERT_TRUE(device) << error;
    fs.front.renderer().Render(fs.scene, *device);
    EXPECT_EQ(device->PixelAt(64, 64), Rgb(0x7CC46A));  // cell (-1, 0)
    EXPECT_EQ(device->PixelAt(127, 128), Rgb(0x7CC46A)) << "cells meet without a seam";
    map.RemoveTile(-1, 0);
    fs.front.renderer().Render(fs.scene, *device);
    // The same pixel now shows the camera's black background, so the second render must have
    // cleared the old tile.
    EXPECT_EQ(device->PixelAt(64, 64), Rgb(0x000000));
    map.drawEnabled = false;
    fs.front.renderer().Render(fs.scene, *device);
    // This pixel lies in cell (0, -1), which is still set. It can turn black only because drawing
    // is off.
    EXPECT_EQ(device->PixelAt(192, 192), Rgb(0x000000));
}
