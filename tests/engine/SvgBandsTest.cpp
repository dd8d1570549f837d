// A picture rasterised in bands is the picture rasterised in one piece: the same size, the same
// pixels where edges are level or upright, slanted edges a fraction of a pixel apart at most; a
// document whose root cannot be framed on a band is rasterised in one piece.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/render/PictureCache.h"
#include "engine/render/SvgBands.h"

namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Surface OnePiece(const std::string& svg, int width) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, 0);
    SDL_RWclose(rw);
    return Surface(s, SDL_FreeSurface);
}

Surface InBands(const std::string& svg, int width, int bands) {
    engine::Vec2 natural;
    EXPECT_TRUE(engine::ParseSvgSize(svg, natural));
    return Surface(engine::RasteriseSvgInBands(svg, natural, width, bands), SDL_FreeSurface);
}

struct Difference {
    long bytes = 0;  ///< bytes that differ
    int most = 0;    ///< the largest difference of one byte
};

/// How the two differ: bytes that differ by more than `within`, and the largest difference.
Difference Compare(const SDL_Surface& a, const SDL_Surface& b, int within = 0) {
    Difference d;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w * 4; ++x) {
            const int delta = std::abs(static_cast<const uint8_t*>(a.pixels)[y * a.pitch + x] -
                                       static_cast<const uint8_t*>(b.pixels)[y * b.pitch + x]);
            d.bytes += delta > within;
            d.most = std::max(d.most, delta);
        }
    return d;
}

std::string Shipped(const std::string& relative) {
    std::ifstream in(std::string(TARNWICK_SOURCE_DIR) + "/content/" + relative, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Rectangles with edges across the band edges and off the pixel grid, in a view box away from the
// origin: edges that are level or upright land on the same pixels in a band as in one piece.
const char* kBoxes =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="800" height="600" viewBox="100 50 400 300">)svg"
    R"svg(<rect x="100" y="50" width="400" height="300" fill="#2A6"/>)svg"
    R"svg(<rect x="133.3" y="61.7" width="250.1" height="271.9" fill="#FFF6E5"/>)svg"
    R"svg(<rect x="211.1" y="123.45" width="150" height="100.3" fill="#3F9FD0" fill-opacity="0.6"/>)svg"
    R"svg(<rect x="101" y="149.9" width="397.7" height="0.8" fill="#3B2A22"/></svg>)svg";

// A slanted edge is stepped in fixed point from its top, so it drifts the further it runs; a band
// starts it afresh at the band's top, a fraction of a pixel nearer where it belongs.
const char* kSlants =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="800" height="600" viewBox="100 50 400 300">)svg"
    R"svg(<circle cx="300" cy="200" r="120" fill="#FFF6E5" stroke="#3B2A22" stroke-width="7"/>)svg"
    R"svg(<path d="M120 60 L480 340 L130 330 Z" fill="#3F9FD0" fill-opacity="0.6"/></svg>)svg";

}  // namespace

TEST(SvgBands, APictureInBandsIsThePictureInOnePiece) {
    struct Case {
        const char* what;
        std::string svg;
        int width;
        int bands;
        long perMille;  ///< at most this many bytes in a thousand differ
        int most;       ///< by at most this much each
    };
    const std::string backdrop = Shipped("sprites/ui/Loading_Background.svg");
    const Case cases[] = {
        {"level and upright edges off the pixel grid", kBoxes, 555, 4, 0, 2},
        {"more bands than a small picture holds", kBoxes, 40, 8, 0, 2},
        {"slanted edges", kSlants, 555, 4, 10, 255},
        {"the loading backdrop at 1280 x 720", backdrop, 1280, 4, 1, 255},
        {"the loading backdrop at an odd width", backdrop, 1111, 3, 1, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.svg.empty());
        Surface whole = OnePiece(c.svg, c.width), banded = InBands(c.svg, c.width, c.bands);
        ASSERT_TRUE(whole && banded) << IMG_GetError();
        ASSERT_EQ(banded->w, whole->w);
        ASSERT_EQ(banded->h, whole->h);
        ASSERT_EQ(banded->format->format, whole->format->format);
        const Difference d = Compare(*whole, *banded, c.most);
        const long all = static_cast<long>(whole->w) * whole->h * 4;
        EXPECT_LE(d.bytes * 1000, c.perMille * all) << d.bytes << " of " << all << " bytes differ";
        EXPECT_LE(d.most, c.most);
    }
}

TEST(SvgBands, ADocumentThatCannotBeFramedOnABandIsRasterisedInOnePiece) {
    const std::string otherShape =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300" viewBox="0 0 100 100">)svg"
        R"svg(<circle cx="50" cy="50" r="40" fill="#3F9FD0"/></svg>)svg";
    const std::string otherUnit =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="4in" height="3in" viewBox="0 0 400 300">)svg"
        R"svg(<circle cx="200" cy="150" r="100" fill="#3F9FD0"/></svg>)svg";
    const std::pair<const char*, std::string> cases[] = {
        {"a view box of another shape than the size", otherShape},
        {"a size in inches", otherUnit},
        {"one band", kSlants},
    };
    for (const auto& [what, svg] : cases) {
        SCOPED_TRACE(what);
        engine::Vec2 natural{400, 300};
        engine::ParseSvgSize(svg, natural);
        const int bands = std::string(what) == "one band" ? 1 : 4;
        Surface whole = OnePiece(svg, 300);
        Surface banded(engine::RasteriseSvgInBands(svg, natural, 300, bands), SDL_FreeSurface);
        ASSERT_TRUE(whole && banded);
        ASSERT_EQ(banded->h, whole->h);
        EXPECT_EQ(Compare(*whole, *banded).bytes, 0);
    }
}
