// The level's Tiled map becomes scene objects: tiles in world rows, objects at world positions,
// component fields from properties, references across the level.
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLoader.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/TileMap.h"
#include "support/GameFixture.h"
#include "world/LevelBuilder.h"

using engine::Json;

namespace {

// Carries a number, a vector and a reference, so one component covers three kinds of field
// conversion. Map properties reach it as "Marker.field": the part before the dot names the
// component, the part after it the field.
struct Marker : engine::Component {
    int mapID = 0;
    engine::Vec2 size;
    engine::Ref<engine::SceneObject> target;
};

// A 4 x 3 map: a tile layer with two tiles, an object layer with a rectangle and a point object.
const char* kMap = R"({
  "type": "map", "version": "1.8", "orientation": "orthogonal", "infinite": false,
  "width": 4, "height": 3, "tilewidth": 128, "tileheight": 128,
  "properties": [{"name": "root", "type": "string", "value": "Island"}],
  "tilesets": [{"firstgid": 1, "name": "ground", "tilewidth": 128, "tileheight": 128, "tilecount": 2,
                "tiles": [{"id": 0, "image": "../sprites/world/grass.svg"}, {"id": 1, "image": "../sprites/world/sand.svg"}]}],
  "layers": [
    {"type": "tilelayer", "name": "tile_Collider", "width": 4, "height": 3, "visible": false,
     "data": [1,0,0,0, 0,0,0,0, 0,0,0,2],
     "properties": [{"name": "parent", "type": "string", "value": "Map"},
                    {"name": "layer", "type": "int", "value": 4}]},
    {"type": "objectgroup", "name": "Points", "objects": [
      {"id": 1, "name": "IslandLinkPoint_1", "x": 128, "y": 0, "width": 256, "height": 128,
       "properties": [{"name": "Marker.mapID", "type": "int", "value": 1},
                      {"name": "Marker.target", "type": "string", "value": "ref:Map/tile_Collider"},
                      {"name": "tag", "type": "string", "value": "IslandLinkPoint"}]},
      {"id": 2, "name": "Spot", "x": 64, "y": 320, "point": true,
       "properties": [{"name": "Marker.target", "type": "object", "value": 1},
                      {"name": "bogus", "type": "string", "value": "x"}]}
    ]}
  ]
})";

class LevelBuilderTest : public ::testing::Test {
  protected:
    // The loader receives the registry's address while the members are being constructed, and this
    // body fills the registry afterwards. Registration must therefore be complete before the first
    // Build.
    LevelBuilderTest() {
        engine::RegisterRenderComponents(registry);
        LevelBuilder::RegisterComponents(registry);
        // The name registered here and the names passed to the reader must match the two halves of
        // the property names in kMap, as in "Marker.mapID".
        registry.Register<Marker>("Marker", [](Marker& m, engine::FieldReader& f) {
            f.Read("mapID", m.mapID);
            f.Read("size", m.size);
            f.ReadRef("target", m.target);
        });
    }
    engine::Scene scene;
    engine::ComponentRegistry registry;
    // The template lookup answers null for each name, so everything the tests find in the scene
    // comes from the map file alone.
    engine::TemplateLoader loader{{&registry, [](const std::string&) -> const Json* { return nullptr; }}};
};

}  // namespace

TEST_F(LevelBuilderTest, TilesObjectsAndReferencesLandInWorldTerms) {
    TempDir content;
    // Build gets the content folder and the bare name "Test", so the file must lie under level/
    // with the .json ending.
    content.Write("level/Test.json", kMap);
    engine::LogCapture log;
    std::vector<std::string> problems;
    engine::SceneObject* root = LevelBuilder::Build(scene, loader, content.Path(), "Test", &problems);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "Island");

    // The tile layer's "parent" property is "Map", so it is looked up below a node of that name.
    // The object layer has no such property and is found directly under the root as "Points".
    engine::SceneObject* tiles = root->Find("Map/tile_Collider");
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(tiles->Layer(), 4);
    auto* map = tiles->GetComponent<engine::TileMap>();
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->drawEnabled) << "a hidden layer does not draw";
    // Of the twelve numbers in "data" only two are not 0, and 0 means an empty cell.
    EXPECT_EQ(map->TileCount(), 2u);
    // The first number belongs to column 0 of the top row. With three rows, y is 3 - 1 - 0 = 2.
    // Its value 1 less the firstgid 1 is tile id 0, the grass picture, and the path has lost its
    // leading "../".
    EXPECT_EQ(map->GetTile({0, 2}), "sprites/world/grass.svg") << "Tiled's top row is the world's highest";
    // The last number, index 11, is column 3 of the bottom row, so y is 3 - 1 - 2 = 0, and the
    // value 2 gives tile id 1.
    EXPECT_EQ(map->GetTile({3, 0}), "sprites/world/sand.svg");

    engine::SceneObject* link = root->Find("Points/IslandLinkPoint_1");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->Tag(), "IslandLinkPoint");
    // The centre in pixels is x = 128 + 256 / 2 = 256 and y = 0 + 128 / 2 = 64. At 128 pixels per
    // unit that is 2 and 0.5 from the top, and on a map 3 units high y becomes 3 - 0.5 = 2.5.
    EXPECT_EQ(link->transform().Position(), (engine::Vec3{2, 2.5f, 0})) << "a rectangle sits at its centre";
    EXPECT_EQ(link->GetComponent<Marker>()->mapID, 1);
    // The text after "ref:" is a path from the level's root, so an object in one layer can refer
    // to another layer's node.
    EXPECT_EQ(link->GetComponent<Marker>()->target.Get(), tiles);

    engine::SceneObject* spot = root->Find("Points/Spot");
    ASSERT_NE(spot, nullptr);
    // A point has no size to halve: 64 / 128 = 0.5, and 3 - 320 / 128 = 0.5.
    EXPECT_EQ(spot->transform().Position(), (engine::Vec3{0.5f, 0.5f, 0}));
    EXPECT_EQ(spot->GetComponent<Marker>()->target.Get(), link)
        << "an object property refers to that map object";

    // "bogus" names neither a component field nor a known setting. It is reported once, with
    // property and file, while the object carrying it is still built; the other properties must
    // add no problem of their own.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("bogus"), std::string::npos);
    EXPECT_NE(problems[0].find("level/Test.json"), std::string::npos);
}

TEST_F(LevelBuilderTest, AMissingOrBrokenLevelIsOneErrorNamingTheFile) {
    TempDir content;
    content.Write("level/Broken.json", "{ not json");
    engine::LogCapture log;
    // No problem list is passed here, so failure shows only as a null root and a log entry.
    // Counting exactly one error for each file name also catches a failure that is reported twice.
    EXPECT_EQ(LevelBuilder::Build(scene, loader, content.Path(), "Missing"), nullptr);
    EXPECT_EQ(LevelBuilder::Build(scene, loader, content.Path(), "Broken"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Missing.json"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Broken.json"), 1);
}
