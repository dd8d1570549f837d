/*
 * Blends rows of 32-bit ARGB pixels: a picture over a target, a tinted picture, or a single
 * colour, besides plain fills. Each blend has a one-pixel form that sets the result and wide forms
 * that must agree with it bit for bit. A row goes through the widest form the processor has, then
 * narrower ones, all advancing one shared index. BuildRuns divides a picture into opaque and
 * blended runs ahead of time, and DrawRuns uses that table to skip clear pixels, copy opaque ones
 * and blend the rest.
 */
#include "engine/render/PixelRows.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace engine::pixels {

namespace {

enum Kind { kClear, kOpaque, kBlend };

Kind KindOf(uint32_t argb) {
    const uint32_t a = argb >> 24;
    return a == 0 ? kClear : a == 255 ? kOpaque : kBlend;
}

/// x / 255 rounded to the nearest (x up to 255 * 255).
inline uint32_t DivRound(uint32_t x) {
    // Replaces the division by shifts: 382 / 255 is just under 1.5 and gives 1, while 383 gives 2.
    return (x + 128 + ((x + 128) >> 8)) >> 8;
}

}  // namespace

void BuildRuns(const uint32_t* pixels, size_t pitch, int width, int height, RunTable& table) {
    auto& runs = table.runs;
    runs.clear();
    // The runs of row y are those from rows[y] up to but not including rows[y + 1]. The extra
    // entry closes the last row, and a row without runs has two equal entries.
    table.rows.assign(static_cast<size_t>(height) + 1, 0);
    for (int y = 0; y < height; ++y) {
        table.rows[static_cast<size_t>(y)] = static_cast<uint32_t>(runs.size());
        // Marks where this row's runs begin, so that a run at the start of a row is not joined to
        // the last one of the row above.
        const size_t first = runs.size();
        const uint32_t* px = pixels + static_cast<size_t>(y) * pitch;
        for (int x = 0; x < width;) {
            Kind kind = KindOf(px[x]);
            int end = x + 1;
            while (end < width && KindOf(px[end]) == kind) ++end;
            // A short clear or opaque stretch is treated as blended, which BlendPixel draws just
            // the same, so it can merge with its neighbours. Three opaque pixels between blended
            // stretches of 20 and 10 become one run of 33 instead of three runs.
            if (end - x < kShortestRun) kind = kBlend;
            const int length = end - x;
            // A join needs a blended run of this same row that ends exactly at x. Long clear
            // stretches leave no run, so the gap they make stops the join and is skipped when
            // drawing.
            const bool joins = runs.size() > first && kind == kBlend && !runs.back().opaque &&
                               static_cast<int>(runs.back().start + runs.back().length) == x;
            if (joins)
                runs.back().length += static_cast<uint32_t>(length);
            else if (kind != kClear)
                runs.push_back(Run{static_cast<uint32_t>(x), static_cast<uint32_t>(length), kind == kOpaque});
            x = end;
        }
    }
    table.rows[static_cast<size_t>(height)] = static_cast<uint32_t>(runs.size());
}

// Colours in `src` are not premultiplied. Alpha 0 returns `dst` and alpha 255 returns `src`
// exactly, which BuildRuns and WidenedStart depend on. Half-transparent red 0x80FF0000 over opaque
// black gives 0xFF800000.
uint32_t BlendPixel(uint32_t src, uint32_t dst) {
    const uint32_t a = src >> 24, rest = 255 - a;
    const uint32_t b = DivRound((src & 0xFF) * a + (dst & 0xFF) * rest);
    const uint32_t g = DivRound(((src >> 8) & 0xFF) * a + ((dst >> 8) & 0xFF) * rest);
    const uint32_t r = DivRound(((src >> 16) & 0xFF) * a + ((dst >> 16) & 0xFF) * rest);
    const uint32_t outAlpha = DivRound(255 * a + (dst >> 24) * rest);
    return outAlpha << 24 | r << 16 | g << 8 | b;
}

uint32_t BlendTintedPixel(uint32_t in, uint32_t out, Tint t) {
    // Every division rounds down, in this order, and the wide rows repeat the same steps; merging
    // two of them would change results. A channel of 200 with tint 128 gives 100, and alpha 128
    // then makes it 50. The sums cannot pass 255, as the source part is at most `a` and the target
    // part at most `rest`.
    const uint32_t a = (in >> 24) * t.a / 255, rest = 255 - a;
    const uint32_t sb = (in & 0xFF) * t.b / 255 * a / 255;
    const uint32_t sg = ((in >> 8) & 0xFF) * t.g / 255 * a / 255;
    const uint32_t sr = ((in >> 16) & 0xFF) * t.r / 255 * a / 255;
    const uint32_t b = sb + rest * (out & 0xFF) / 255;
    const uint32_t g = sg + rest * ((out >> 8) & 0xFF) / 255;
    const uint32_t r = sr + rest * ((out >> 16) & 0xFF) / 255;
    const uint32_t outAlpha = a + rest * (out >> 24) / 255;
    return outAlpha << 24 | r << 16 | g << 8 | b;
}

uint32_t BlendColorPixel(uint32_t argb, uint32_t out) {
    const uint32_t a = argb >> 24, rest = 255 - a;
    // The two parts are rounded down apart, not as one sum, so the colour's part is the same for a
    // whole row and the wide versions work it out once.
    const uint32_t b = rest * (out & 0xFF) / 255 + (argb & 0xFF) * a / 255;
    const uint32_t g = rest * ((out >> 8) & 0xFF) / 255 + ((argb >> 8) & 0xFF) * a / 255;
    const uint32_t r = rest * ((out >> 16) & 0xFF) / 255 + ((argb >> 16) & 0xFF) * a / 255;
    const uint32_t outAlpha = rest * (out >> 24) / 255 + a;
    return outAlpha << 24 | r << 16 | g << 8 | b;
}

namespace {
/// Widens the blended run a..b - 1 to whole steps of eight pixels where the picture's columns
/// from..to - 1 allow: the pixels taken in are clear or opaque (see kShortestRun), and blending
/// those gives what is there or the picture's own pixel. Returns the new start, `end` the new end.
inline int WidenedStart(int a, int b, int from, int to, int& end) {
    // At most seven pixels are taken in, and the clear or opaque stretch beside a blended run is
    // at least that long, or BuildRuns would have merged it. So widening cannot reach another
    // blended run and blend its pixels twice.
    static_assert(kShortestRun >= 7);
    const int steps = (b - a + 7) & ~7;
    // With columns 0 to 99, run 10..14 grows to 10..17. If the columns end at 15, the end stops
    // there and the start moves back to 8 instead. Where `from` leaves no room for that, the
    // length is not a multiple of eight and the caller finishes with narrower steps.
    end = std::min(a + steps, to);
    return std::max(from, end - steps);
}
}  // namespace

// The wide rows work on 16-bit lanes, one pixel's blue, green, red and alpha in four of them. In
// those lanes x / 255 rounding down is (x * 0x8081) >> 23 for every x below 65536 (the high half
// of the product shifted by 7), and x / 255 to the nearest is (x + 127) / 255 rounding down.

#if defined(__SSE2__)
namespace {

inline __m128i Div(__m128i x) {
    // For x = 25600 the high half of the product is 12850, and the shift by 7 leaves 100.
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}
inline __m128i DivRound(__m128i x) {
    // The largest x is 255 * 255, so adding 127 still fits the unsigned 16-bit lane.
    return Div(_mm_add_epi16(x, _mm_set1_epi16(127)));
}
inline __m128i Mul(__m128i x, __m128i y) {
    // Keeps the low 16 bits, which is the whole product as long as both factors are at most 255.
    return _mm_mullo_epi16(x, y);
}
/// Each pixel's alpha lane copied into its four lanes.
inline __m128i AlphaEverywhere(__m128i x) {
    // The selector 0xFF picks lane 3, the alpha, for all four places; one shuffle serves the low
    // pixel and the other the high one.
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xFF), 0xFF);
}

// Starts at `i` and leaves it at the first pixel not done, with up to three remaining for the
// caller.
void BlendRowSse2(const uint32_t* in, uint32_t* out, int& i, int count) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    const __m128i alphaOne = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    auto mix = [&](__m128i s, __m128i d, __m128i a) {  // (s a + d (255 - a)) / 255, rounded
        return DivRound(_mm_add_epi16(Mul(s, a), Mul(d, _mm_sub_epi16(full, a))));
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        // With 255 in the alpha lane, the common formula yields 255 * a + d * (255 - a) there, as
        // in BlendPixel. The weights below must come from the untouched `s`, or every pixel would
        // count as opaque.
        const __m128i sa = _mm_or_si128(s, alphaOne);  // alpha out = a + d (1 - a)
        const __m128i lo = _mm_unpacklo_epi8(sa, zero), hi = _mm_unpackhi_epi8(sa, zero);
        const __m128i a = AlphaEverywhere(_mm_unpacklo_epi8(s, zero)),
                      b = AlphaEverywhere(_mm_unpackhi_epi8(s, zero));
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(out + i),
            _mm_packus_epi16(mix(lo, _mm_unpacklo_epi8(d, zero), a), mix(hi, _mm_unpackhi_epi8(d, zero), b)));
    }
}

void BlendTintedRowSse2(const uint32_t* in, uint32_t* out, int& i, int count, Tint t) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    // The arguments run from the highest lane to the lowest, so blue comes last to meet the blue
    // in lane 0.
    const __m128i tint = _mm_set_epi16(t.a, t.r, t.g, t.b, t.a, t.r, t.g, t.b);
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    auto half = [&](__m128i s, __m128i d) {
        const __m128i tinted = Div(Mul(s, tint));
        const __m128i a = AlphaEverywhere(tinted);
        // The colour times the alpha; the alpha lane times 255 / 255 stays as it is.
        const __m128i premultiplied = Div(Mul(tinted, _mm_or_si128(a, alphaLane)));
        return _mm_add_epi16(premultiplied, Div(Mul(d, _mm_sub_epi16(full, a))));
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_packus_epi16(half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                          half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero))));
    }
}

void BlendColorRowSse2(uint32_t argb, uint32_t* out, int& i, int count) {
    const __m128i zero = _mm_setzero_si128();
    const uint32_t a = argb >> 24, rest = 255 - a;
    const auto part = [&](int shift) { return static_cast<short>(((argb >> shift) & 0xFF) * a / 255); };
    // The colour's part with its division already done, as in BlendColorPixel; the loop then has
    // just the target's part to scale.
    const __m128i add = _mm_set_epi16(static_cast<short>(a), part(16), part(8), part(0),
                                      static_cast<short>(a), part(16), part(8), part(0));
    const __m128i keep = _mm_set1_epi16(static_cast<short>(rest));
    for (; i + 4 <= count; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        const __m128i lo = _mm_add_epi16(Div(Mul(_mm_unpacklo_epi8(d, zero), keep)), add);
        const __m128i hi = _mm_add_epi16(Div(Mul(_mm_unpackhi_epi8(d, zero), keep)), add);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
}

}  // namespace
#endif

#if defined(__x86_64__)
// The same with eight pixels, for processors with AVX2 (picked when the program starts). AVX2
// unpacks and packs within each half of the register, which keeps the pixels in order.
#define TW_AVX2 __attribute__((target("avx2")))
namespace {

// The attribute compiles this function for AVX2 even when the rest of the program is not, so it
// and the others marked so may run only after kHasAvx2 has been checked.
TW_AVX2 inline __m256i Div(__m256i x) {
    return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(static_cast<short>(0x8081))), 7);
}
TW_AVX2 inline __m256i DivRound(__m256i x) {
    return Div(_mm256_add_epi16(x, _mm256_set1_epi16(127)));
}
TW_AVX2 inline __m256i AlphaEverywhere(__m256i x) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(x, 0xFF), 0xFF);
}
TW_AVX2 inline __m256i Load(const uint32_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
TW_AVX2 inline void Store(uint32_t* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

TW_AVX2 void BlendRowAvx2(const uint32_t* in, uint32_t* out, int& i, int count) {
    const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(255);
    const __m256i alphaOne = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 8 <= count; i += 8) {
        const __m256i s = Load(in + i), d = Load(out + i);
        // Opaque alpha for the lanes being mixed, while the weights come from `s` itself, as in
        // the four-pixel version.
        const __m256i sa = _mm256_or_si256(s, alphaOne);
        const __m256i aLo = AlphaEverywhere(_mm256_unpacklo_epi8(s, zero));
        const __m256i aHi = AlphaEverywhere(_mm256_unpackhi_epi8(s, zero));
        // Low and high halves are unpacked and packed within the same 128-bit lanes, so the pack
        // undoes the unpack and no permutation is needed.
        const __m256i lo = DivRound(
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(sa, zero), aLo),
                             _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_sub_epi16(full, aLo))));
        const __m256i hi = DivRound(
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(sa, zero), aHi),
                             _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_sub_epi16(full, aHi))));
        Store(out + i, _mm256_packus_epi16(lo, hi));
    }
}

TW_AVX2 inline __m256i TintedHalf(__m256i s, __m256i d, __m256i tint, __m256i alphaLane) {
    const __m256i tinted = Div(_mm256_mullo_epi16(s, tint));
    const __m256i a = AlphaEverywhere(tinted);
    // The alpha lane is multiplied by 255 and divided by 255 again, so it keeps the tinted alpha
    // while the colours are scaled by it.
    const __m256i premultiplied = Div(_mm256_mullo_epi16(tinted, _mm256_or_si256(a, alphaLane)));
    return _mm256_add_epi16(premultiplied,
                            Div(_mm256_mullo_epi16(d, _mm256_sub_epi16(_mm256_set1_epi16(255), a))));
}

TW_AVX2 void BlendTintedRowAvx2(const uint32_t* in, uint32_t* out, int& i, int count, Tint t) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i tint =
        _mm256_set_epi16(t.a, t.r, t.g, t.b, t.a, t.r, t.g, t.b, t.a, t.r, t.g, t.b, t.a, t.r, t.g, t.b);
    const __m256i alphaLane = _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
    for (; i + 8 <= count; i += 8) {
        const __m256i s = Load(in + i), d = Load(out + i);
        const __m256i lo =
            TintedHalf(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), tint, alphaLane);
        const __m256i hi =
            TintedHalf(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), tint, alphaLane);
        Store(out + i, _mm256_packus_epi16(lo, hi));
    }
}

TW_AVX2 void BlendColorRowAvx2(uint32_t argb, uint32_t* out, int& i, int count) {
    const __m256i zero = _mm256_setzero_si256();
    const uint32_t a = argb >> 24, rest = 255 - a;
    const auto part = [&](int shift) { return static_cast<short>(((argb >> shift) & 0xFF) * a / 255); };
    const short sa = static_cast<short>(a);
    // One pixel's blue, green, red and alpha parts, repeated four times; the order must match the
    // unpacked target lanes.
    const __m256i add = _mm256_set_epi16(sa, part(16), part(8), part(0), sa, part(16), part(8), part(0), sa,
                                         part(16), part(8), part(0), sa, part(16), part(8), part(0));
    const __m256i keep = _mm256_set1_epi16(static_cast<short>(rest));
    for (; i + 8 <= count; i += 8) {
        const __m256i d = Load(out + i);
        const __m256i lo =
            _mm256_add_epi16(Div(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), keep)), add);
        const __m256i hi =
            _mm256_add_epi16(Div(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), keep)), add);
        Store(out + i, _mm256_packus_epi16(lo, hi));
    }
}

bool HasAvx2() {
    __builtin_cpu_init();  // this may run before the library's own start-up code
    return __builtin_cpu_supports("avx2");
}
// Set during the program's start-up. A blend called from another static initialiser before that
// reads false and takes the narrower path, with the same pixels as a result.
const bool kHasAvx2 = HasAvx2();

TW_AVX2 void CopyAvx2(const uint32_t* in, uint32_t* out, int count) {
    // The overlapping step at the end reaches back eight pixels from the end, so shorter rows must
    // be copied singly.
    if (count < 8) {
        for (int i = 0; i < count; ++i) out[i] = in[i];
        return;
    }
    // For 20 pixels the loop copies 0..7 and 8..15, and the final step copies 12..19.
    int i = 0;
    for (; i + 8 <= count; i += 8) Store(out + i, Load(in + i));
    // The last eight again, over some already copied: copying a pixel twice does no harm.
    if (i < count) Store(out + count - 8, Load(in + count - 8));
}

TW_AVX2 void DrawRunsAvx2(const RunRows& j) {
    const Run* runs = j.table->runs.data();
    for (int row = 0; row < j.rowCount; ++row) {
        const uint32_t* in = j.in + static_cast<size_t>(row) * j.inPitch;
        uint32_t* out = j.out + static_cast<size_t>(row) * j.outPitch;
        // `in` and `out` already begin at the first drawn row, while the run table covers the
        // whole picture, so only the table index adds `firstRow`.
        const size_t y = static_cast<size_t>(j.firstRow + row);
        for (uint32_t r = j.table->rows[y], last = j.table->rows[y + 1]; r < last; ++r) {
            int a = static_cast<int>(runs[r].start), b = a + static_cast<int>(runs[r].length);
            // Runs lie in rising column order: those left of the window are passed over, and the
            // first one at or beyond its right edge ends the row.
            if (b <= j.from) continue;
            if (a >= j.to) break;
            a = std::max(a, j.from);
            b = std::min(b, j.to);
            if (runs[r].opaque) {
                CopyAvx2(in + a, out + a, b - a);
                continue;
            }
            // `b` goes in by value and comes back as the widened end. The single-pixel loop below
            // then has work only where the window was too narrow for whole steps of eight.
            int i = WidenedStart(a, b, j.from, j.to, b);
            BlendRowAvx2(in, out, i, b);
            for (; i < b; ++i) out[i] = BlendPixel(in[i], out[i]);
        }
    }
}

}  // namespace
#undef TW_AVX2
#endif

void BlendRow(const uint32_t* in, uint32_t* out, int count) {
    int i = 0;
#if defined(__x86_64__)
    // Fifteen pixels go as eight here, four in the SSE2 step and three singly. Without AVX2, `i`
    // stays 0 and the SSE2 step starts from the beginning.
    if (kHasAvx2) BlendRowAvx2(in, out, i, count);
#endif
#if defined(__SSE2__)
    BlendRowSse2(in, out, i, count);
#endif
    for (; i < count; ++i) out[i] = BlendPixel(in[i], out[i]);
}

void BlendTintedRow(const uint32_t* in, uint32_t* out, int count, Tint tint) {
    int i = 0;
#if defined(__x86_64__)
    if (kHasAvx2) BlendTintedRowAvx2(in, out, i, count, tint);
#endif
#if defined(__SSE2__)
    // Picks up at the index the wider step left, so no pixel is blended twice.
    BlendTintedRowSse2(in, out, i, count, tint);
#endif
    for (; i < count; ++i) out[i] = BlendTintedPixel(in[i], out[i], tint);
}

void BlendColorRow(uint32_t argb, uint32_t* out, int count) {
    int i = 0;
#if defined(__x86_64__)
    if (kHasAvx2) BlendColorRowAvx2(argb, out, i, count);
#endif
#if defined(__SSE2__)
    BlendColorRowSse2(argb, out, i, count);
#endif
    // Finishes the last pixels, or the whole row where neither wide version is built in.
    for (; i < count; ++i) out[i] = BlendColorPixel(argb, out[i]);
}

void DrawRuns(const RunRows& j) {
#if defined(__x86_64__)
    if (kHasAvx2) {
        DrawRunsAvx2(j);
        return;
    }
#endif
    // The same walk as DrawRunsAvx2, for processors without AVX2; a change to the clipping or the
    // order of runs belongs in both.
    const Run* runs = j.table->runs.data();
    for (int row = 0; row < j.rowCount; ++row) {
        const uint32_t* in = j.in + static_cast<size_t>(row) * j.inPitch;
        uint32_t* out = j.out + static_cast<size_t>(row) * j.outPitch;
        const size_t y = static_cast<size_t>(j.firstRow + row);
        for (uint32_t r = j.table->rows[y], last = j.table->rows[y + 1]; r < last; ++r) {
            int a = static_cast<int>(runs[r].start), b = a + static_cast<int>(runs[r].length);
            if (b <= j.from) continue;
            if (a >= j.to) break;
            a = std::max(a, j.from);
            b = std::min(b, j.to);
            if (runs[r].opaque) {
                std::memcpy(out + a, in + a, static_cast<size_t>(b - a) * 4);
            } else {
                // Widening lets BlendRow work in full steps of four, leaving single pixels just
                // where the window is too narrow.
                const int start = WidenedStart(a, b, j.from, j.to, b);
                BlendRow(in + start, out + start, b - start);
            }
        }
    }
}

void FillRow(uint32_t argb, uint32_t* out, int count) {
    int i = 0;
#if defined(__SSE2__)
    // Plain stores (GCC leaves std::fill_n of 32-bit values unvectorised at -O2).
    const __m128i v = _mm_set1_epi32(static_cast<int>(argb));
    // Overwrites the target, alpha included, without blending. The unaligned stores let a row
    // start at any pixel.
    for (; i + 8 <= count; i += 8) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 4), v);
    }
#endif
    for (; i < count; ++i) out[i] = argb;
}

}  // namespace engine::pixels
