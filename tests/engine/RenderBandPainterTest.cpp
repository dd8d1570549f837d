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

}  // namespace

// Each band drawn job after job, each one planned first (what is covered left out), and each as
// its overdraw decides.
const int kPainterOverdraws[] = {1 << 30, 0, BandPainter::kPlannedOverdraw};

TEST(RenderBandPainter, DrawsWhatEachDrawAtOnceDraws) {
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        const int overdraw = kPainterOverdraws[seed % 3];
        SCOPED_TRACE("seed " + std::to_string(seed) + ", planned from an overdraw of " +
                     std::to_string(overdraw));
        std::mt19937 random(seed);
        std::vector<uint32_t> target(static_cast<size_t>(kPainterWidth) * kPainterHeight);
        for (auto& p : target) p = random();
        std::vector<uint32_t> expected = target;
        std::vector<PainterTestPicture> pictures;
        pictures.reserve(60);
        BandPainter painter(overdraw);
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
                painter.AddFill(color, blend, a);
                for (int y = a.top; y < a.bottom; ++y)
                    for (int x = a.left; x < a.right; ++x) {
                        uint32_t& o = expected[static_cast<size_t>(y) * kPainterWidth + x];
                        o = blend ? pixels::BlendColorPixel(color, o) : color;
                    }
                continue;
            }
            pictures.push_back(MakePainterPicture(random, kind < 4));
            const PainterTestPicture& pic = pictures.back();
            BandPainter::Picture p;
            p.pixels = pic.pixels.data();
            p.pitch = static_cast<size_t>(pic.w);
            p.runs = pic.opaque ? nullptr : &pic.runs;
            p.x = static_cast<int>(random() % (kPainterWidth + 40)) - 30;
            p.y = static_cast<int>(random() % (kPainterHeight + 30)) - 20;
            p.tint = MakePainterTint(random);
            BandPainter::Area a{std::max(0, p.x), std::max(0, p.y), std::min(kPainterWidth, p.x + pic.w),
                                std::min(kPainterHeight, p.y + pic.h)};
            if (random() % 4 == 0) {  // a clip inside
                a.left += static_cast<int>(random() % 9);
                a.right -= static_cast<int>(random() % 9);
                a.top += static_cast<int>(random() % 5);
            }
            const int px = p.x, py = p.y;
            const pixels::Tint tint = p.tint;
            painter.AddPicture(std::move(p), a);
            // The reference: every pixel of the area blended at once (a clear pixel leaves what is
            // there, an opaque one untinted replaces it).
            for (int y = a.top; y < a.bottom; ++y)
                for (int x = a.left; x < a.right; ++x) {
                    const uint32_t in = pic.pixels[static_cast<size_t>(y - py) * pic.w + (x - px)];
                    uint32_t& o = expected[static_cast<size_t>(y) * kPainterWidth + x];
                    o = tint.Plain() ? pixels::BlendPixel(in, o) : pixels::BlendTintedPixel(in, o, tint);
                }
        }
        painter.Flush(target.data(), kPainterWidth, kPainterHeight);
        EXPECT_FALSE(painter.Pending());
        int wrong = 0;
        for (size_t i = 0; i < target.size(); ++i)
            if (target[i] != expected[i] && wrong++ < 3)
                ADD_FAILURE() << "pixel (" << i % kPainterWidth << ", " << i / kPainterWidth
                              << "): " << std::hex << target[i] << " where drawing at once gives "
                              << expected[i];
    }
}
