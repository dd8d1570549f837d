// The band painter against drawing each job at once, pixel by pixel: overlapping pictures with
// clear, opaque and half-clear stretches of every length, tinted and not, clipped, and fills.
#include <gtest/gtest.h>

#include <random>

#include "engine/render/BandPainter.h"
#include "engine/render/PixelRows.h"

using namespace engine;

namespace {

constexpr int kPainterWidth = 150, kPainterHeight = 75;  // five bands, the last one short

struct PainterTestPicture {
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;
    pixels::RunTable runs;
    bool opaque = false;
};

// Rows of stretches of clear, opaque and half-clear pixels, from one pixel to twenty long.
PainterTestPicture MakePainterPicture(std::mt19937& random, bool opaque) {
    PainterTestPicture p;
    p.w = 1 + static_cast<int>(random() % 70);
    p.h = 1 + static_cast<int>(random() % 40);
    p.opaque = opaque;
    p.pixels.resize(static_cast<size_t>(p.w) * p.h);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w;) {
            const int length = 1 + static_cast<int>(random() % 20), kind = static_cast<int>(random() % 3);
            for (int end = std::min(p.w, x + length); x < end; ++x) {
                const uint32_t alpha = opaque || kind == 1 ? 255 : kind == 0 ? 0 : 1 + random() % 254;
                p.pixels[static_cast<size_t>(y) * p.w + x] = alpha << 24 | (random() & 0xFFFFFF);
            }
        }
    if (!opaque) pixels::BuildRuns(p.pixels.data(), static_cast<size_t>(p.w), p.w, p.h, p.runs);
    return p;
}

pixels::Tint MakePainterTint(std::mt19937& random) {
    switch (random() % 4) {
        case 0:
        case 1:
            return {};
        case 2:
            return {static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
                    static_cast<uint8_t>(random()), 255};
        default:
            return {static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
                    static_cast<uint8_t>(random()), static_cast<uint8_t>(random())};
    }
}

/// A painter's target beside the same target with every job drawn at once, pixel by pixel.
struct PainterFrame {
    PainterFrame(std::mt19937& random, int overdraw) : painter(overdraw) {
        target.resize(static_cast<size_t>(kPainterWidth) * kPainterHeight);
        for (auto& p : target) p = random();
        expected = target;
        pictures.reserve(400);  // the painter keeps pointers into them
    }
    void Fill(uint32_t color, bool blend, const BandPainter::Area& a) {
        painter.AddFill(color, blend, a);
        for (int y = a.top; y < a.bottom; ++y)
            for (int x = a.left; x < a.right; ++x) {
                uint32_t& o = expected[static_cast<size_t>(y) * kPainterWidth + x];
                o = blend ? pixels::BlendColorPixel(color, o) : color;
            }
    }
    /// The last of `pictures` with its top-left pixel at (x, y); only `a` of it is drawn.
    void Draw(int x, int y, pixels::Tint tint, const BandPainter::Area& a) {
        const PainterTestPicture& pic = pictures.back();
        BandPainter::Picture p;
        p.pixels = pic.pixels.data();
        p.pitch = static_cast<size_t>(pic.w);
        p.runs = pic.opaque ? nullptr : &pic.runs;
        p.x = x;
        p.y = y;
        p.tint = tint;
        painter.AddPicture(std::move(p), a);
        // The reference: every pixel of the area blended at once (a clear pixel leaves what is
        // there, an opaque one untinted replaces it).
        for (int row = a.top; row < a.bottom; ++row)
            for (int column = a.left; column < a.right; ++column) {
                const uint32_t in = pic.pixels[static_cast<size_t>(row - y) * pic.w + (column - x)];
                uint32_t& o = expected[static_cast<size_t>(row) * kPainterWidth + column];
                o = tint.Plain() ? pixels::BlendPixel(in, o) : pixels::BlendTintedPixel(in, o, tint);
            }
    }
    void Check() {
        painter.Flush(target.data(), kPainterWidth, kPainterHeight);
        EXPECT_FALSE(painter.Pending());
        int wrong = 0;
        for (size_t i = 0; i < target.size(); ++i)
            if (target[i] != expected[i] && wrong++ < 3)
                ADD_FAILURE() << "pixel (" << i % kPainterWidth << ", " << i / kPainterWidth
                              << "): " << std::hex << target[i] << " where drawing at once gives "
                              << expected[i];
    }

    BandPainter painter;
    std::vector<uint32_t> target, expected;
    std::vector<PainterTestPicture> pictures;
};

}  // namespace

// Each band drawn job after job (but for what opaque rectangles hide), each one planned first
// (what is covered left out), and each as its overdraw decides.
const int kPainterOverdraws[] = {1 << 30, 0, BandPainter::kPlannedOverdraw};

TEST(RenderBandPainter, DrawsWhatEachDrawAtOnceDraws) {
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        const int overdraw = kPainterOverdraws[seed % 3];
        SCOPED_TRACE("seed " + std::to_string(seed) + ", planned from an overdraw of " +
                     std::to_string(overdraw));
        std::mt19937 random(seed);
        PainterFrame frame(random, overdraw);
        for (int j = 0; j < 60; ++j) {
            // Where it lands may reach past the target; the area drawn is what a clip leaves of it.
            const int kind = static_cast<int>(random() % 10);
            if (kind < 2) {
                const bool blend = kind == 1;
                const uint32_t color = blend ? (1 + random() % 254) << 24 | (random() & 0xFFFFFF) : random();
                BandPainter::Area a;
                a.left = static_cast<int>(random() % kPainterWidth);
                a.top = static_cast<int>(random() % kPainterHeight);
                a.right = std::min(kPainterWidth, a.left + 1 + static_cast<int>(random() % 90));
                a.bottom = std::min(kPainterHeight, a.top + 1 + static_cast<int>(random() % 50));
                frame.Fill(color, blend, a);
                continue;
            }
            frame.pictures.push_back(MakePainterPicture(random, kind < 4));
            const PainterTestPicture& pic = frame.pictures.back();
            const int x = static_cast<int>(random() % (kPainterWidth + 40)) - 30;
            const int y = static_cast<int>(random() % (kPainterHeight + 30)) - 20;
            const pixels::Tint tint = MakePainterTint(random);
            BandPainter::Area a{std::max(0, x), std::max(0, y), std::min(kPainterWidth, x + pic.w),
                                std::min(kPainterHeight, y + pic.h)};
            if (random() % 4 == 0) {  // a clip inside
                a.left += static_cast<int>(random() % 9);
                a.right -= static_cast<int>(random() % 9);
                a.top += static_cast<int>(random() % 5);
            }
            frame.Draw(x, y, tint, a);
        }
        frame.Check();
    }
}

TEST(RenderBandPainter, AViewOfGroundTilesDrawsWhatEachDrawAtOnceDraws) {
    // The game's view: the camera's background, two layers of the ground's opaque tiles over it
    // in rows whose edges fall inside bands (some tiles tinted or faded, some missing where the
    // water shows), then sprites and the HUD's translucent panels. Drawn over only a few times, so
    // that the bands are drawn job after job, leaving out what the tiles hide.
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        PainterFrame frame(random, BandPainter::kPlannedOverdraw);
        frame.Fill(random() | 0xFF000000u, false, {0, 0, kPainterWidth, kPainterHeight});
        const int tile = 12 + static_cast<int>(random() % 14), shift = static_cast<int>(random() % tile);
        for (int layer = 0; layer < 2; ++layer)
            for (int y = -shift; y < kPainterHeight; y += tile)
                for (int x = -shift; x < kPainterWidth; x += tile) {
                    if (random() % 5 == 0) continue;  // water
                    PainterTestPicture pic;
                    pic.w = pic.h = tile;
                    pic.opaque = true;
                    pic.pixels.resize(static_cast<size_t>(tile) * tile);
                    for (auto& p : pic.pixels) p = 0xFF000000u | (random() & 0xFFFFFF);
                    frame.pictures.push_back(std::move(pic));
                    const pixels::Tint tint = random() % 6 == 0 ? MakePainterTint(random) : pixels::Tint{};
                    frame.Draw(x, y, tint,
                               {std::max(0, x), std::max(0, y), std::min(kPainterWidth, x + tile),
                                std::min(kPainterHeight, y + tile)});
                }
        for (int j = 0; j < 12; ++j) {
            frame.pictures.push_back(MakePainterPicture(random, false));
            const PainterTestPicture& pic = frame.pictures.back();
            const int x = static_cast<int>(random() % kPainterWidth) - 10;
            const int y = static_cast<int>(random() % kPainterHeight) - 10;
            frame.Draw(x, y, MakePainterTint(random),
                       {std::max(0, x), std::max(0, y), std::min(kPainterWidth, x + pic.w),
                        std::min(kPainterHeight, y + pic.h)});
        }
        for (int j = 0; j < 3; ++j) {
            const int left = static_cast<int>(random() % 100), top = static_cast<int>(random() % 60);
            frame.Fill((1 + random() % 254) << 24 | (random() & 0xFFFFFF), random() % 2 == 0,
                       {left, top, std::min(kPainterWidth, left + 40), std::min(kPainterHeight, top + 12)});
        }
        frame.Check();
    }
}
