// The Tiled reader takes layer sizes from the file: sizes it cannot use are named, never divided
// by or multiplied past the int range.
#include <gtest/gtest.h>

#include "engine/assets/TiledMap.h"

namespace {

// A 4 x 4 map of 128-pixel tiles with one tile layer and no tilesets. The layer's stated size and
// its number of cells are set apart from each other, so a test can make them disagree. The cells
// all hold 1.
engine::Json MapWithLayer(long long width, long long height, int cells) {
    engine::Json layer = {{"type", "tilelayer"},
                          {"name", "ground"},
                          {"width", width},
                          {"height", height},
                          {"data", std::vector<int>(cells, 1)}};
    return engine::Json{{"width", 4},
                        {"height", 4},
                        {"tilewidth", 128},
                        {"tileheight", 128},
                        {"tilesets", engine::Json::array()},
                        {"layers", engine::Json::array({layer})}};
}

}  // namespace

TEST(TiledMapReader, LayerSizesItCannotUseAreNamedAndTheRestIsRead) {
    // The last case multiplies to 4e18: that still fits 64 bits but is far past the int limit of
    // about 2.1e9, so the message can quote the true product only if it was worked out in the
    // wider type.
    struct Case {
        const char* what;
        long long width, height;
        int cells;
        const char* mentions;
    } cases[] = {
        {"no width", 0, 4, 4, "width and height must be above 0"},
        {"a negative height", 4, -2, 4, "width and height must be above 0"},
        {"a product past the int range", 2000000000, 2000000000, 3, "not 4000000000000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> errors;
        engine::ParseTiledMap(MapWithLayer(c.width, c.height, c.cells), "level", errors);
        bool named = false;
        // The wanted text may stand in any of the errors, so further complaints about the same map
        // do not fail the case.
        for (const auto& e : errors) named = named || e.find(c.mentions) != std::string::npos;
        EXPECT_TRUE(named) << (errors.empty() ? std::string("no error") : errors.front());
    }
}

// A map of absurd size placed the world where the physics library gives up (it aborts): such a
// map is refused whole, and an object far off the map is left out, each with an error.
TEST(TiledMapReader, AMapOfAbsurdSizeIsRefusedAndObjectsFarOffItAreLeftOut) {
    struct MapCase {
        // The value is Json and not a number, so one table can hold fractions of any size, a zero
        // and a string.
        const char* member;
        engine::Json value;
        const char* mentions;
    };
    const MapCase refused[] = {
        {"width", 1e30, "the map's width must be a whole number from 1 to 1024, not 1e+30"},
        {"width", 5000, "not 5000"},
        {"height", 0, "the map's height"},
        {"height", "tall", "the map's height"},
        {"tilewidth", 1e9, "the map's tilewidth"},
        {"tileheight", -128, "the map's tileheight"},
    };
    for (const MapCase& c : refused) {
        SCOPED_TRACE(std::string(c.member) + " " + c.value.dump());
        engine::Json map = MapWithLayer(4, 4, 16);
        map[c.member] = c.value;
        std::vector<std::string> errors;
        engine::TiledMap read = engine::ParseTiledMap(map, "level", errors);
        EXPECT_TRUE(read.refused);
        EXPECT_TRUE(read.layers.empty());
        // Exactly one error and no layers: a refusal takes the place of reading the layers. The
        // assert also guards the errors[0] below.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.mentions), std::string::npos) << errors[0];
    }

    struct ObjectCase {
        engine::Json x, y, width;
        bool kept;
    };
    // The map is 4 * 128 = 512 pixels a side. The kept object at (-400, 900) lies 400 pixels left
    // of it and 388 past its far edge, while -1e300 would not even fit a float.
    const ObjectCase objects[] = {
        {128, 256, 128, true}, {-400, 900, 0, true},  // just off the map: a shore object may be
        {1e30, 0, 0, false},   {0, -1e300, 0, false}, {0, 0, 1e7, false}, {0, 0, -5, false},
    };
    for (const ObjectCase& c : objects) {
        SCOPED_TRACE(c.x.dump() + ", " + c.y.dump() + " size " + c.width.dump());
        engine::Json map = MapWithLayer(4, 4, 16);
        // In Tiled a 0 is an empty cell. With no cell asking for a tileset the map does not have,
        // the errors counted below come from the object alone.
        map["layers"][0]["data"] = std::vector<int>(16, 0);
        map["layers"].push_back(
            {{"type", "objectgroup"},
             {"name", "Things"},
             {"objects", {{{"id", 7}, {"name", "Far"}, {"x", c.x}, {"y", c.y}, {"width", c.width}}}}});
        std::vector<std::string> errors;
        engine::TiledMap read = engine::ParseTiledMap(map, "level", errors);
        // The object layer stays in the result even when its one object is left out, so index 1 is
        // there in both outcomes.
        ASSERT_EQ(read.layers.size(), 2u);
        EXPECT_EQ(read.layers[1].objects.size(), c.kept ? 1u : 0u);
        EXPECT_EQ(errors.size(), c.kept ? 0u : 1u);
        if (!c.kept && !errors.empty()) {
            EXPECT_NE(errors[0].find("object 'Far'"), std::string::npos) << errors[0];
        }
    }

    engine::Json map = MapWithLayer(4, 4, 16);
    map["layers"][0]["data"] = std::vector<int>(16, 0);
    map["layers"][0]["y"] = 2000000000;  // the row of a cell would pass the int range
    std::vector<std::string> errors;
    engine::TiledMap read = engine::ParseTiledMap(map, "level", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("offset"), std::string::npos) << errors[0];
    // Either outcome will do, the layer dropped or kept without tiles. The empty() test comes
    // first so that layers[0] is not read when there is none.
    EXPECT_TRUE(read.layers.empty() || read.layers[0].tiles.empty());
}
