// The Tiled reader takes layer sizes from the file: sizes it cannot use are named, never divided
// by or multiplied past the int range.
#include <gtest/gtest.h>

#include "engine/assets/TiledMap.h"

namespace {

// The layer's stated width and height are independent of cells, the real length of its data array,
// so a case can claim a size its data does not have. The map around it stays a plain 4 x 4 grid of
// 128 x 128 tiles.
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
    struct Case {
        const char* what;
        // Held in 64 bits: 2000000000 x 2000000000 is 4000000000000000000, far past a 32-bit int
        // but still below the 64-bit limit of about 9.2 x 10^18.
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
        // One matching message is enough, as a bad layer may report more than one.
        for (const auto& e : errors) named = named || e.find(c.mentions) != std::string::npos;
        EXPECT_TRUE(named) << (errors.empty() ? std::string("no error") : errors.front());
    }
}
