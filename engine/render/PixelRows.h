#pragma once
// Rows of 32-bit ARGB pixels drawn onto a target row: a picture's rows kept as runs of clear, opaque
// and partly clear pixels, and the blends of a row of pixels (plain or tinted) and of a colour.
// The tinted blend and the colour blend give exactly what SDL's software renderer gives for the
// same draw (every product divided by 255 rounding down); the plain blend rounds to the nearest
// step. Eight pixels at a time where the processor has AVX2, else four (SSE2).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::pixels {

/// Pixels of a row that are all opaque (copied) or not (blended), from column `start` on.
struct Run {
    uint32_t start = 0;
    uint32_t length : 31;
    uint32_t opaque : 1;
};

/// The runs of each row of a picture, left to right, clear pixels left out; row y's runs are
/// runs[rows[y]] up to runs[rows[y + 1]].
struct RunTable {
    std::vector<Run> runs;
    std::vector<uint32_t> rows;
    bool Empty() const { return rows.empty(); }
};

/// Cuts each row of `height` rows of `width` pixels (`pitch` pixels apart) into runs. A clear or
/// opaque stretch shorter than kShortestRun joins the blended ones around it: blending several
/// pixels at once is cheaper than stepping through short runs (and exact for clear and opaque
/// pixels). So the pixels next to a blended run, up to kShortestRun of them, are clear or opaque.
constexpr int kShortestRun = 8;
void BuildRuns(const uint32_t* pixels, size_t pitch, int width, int height, RunTable& table);

/// What a draw multiplies colour and alpha by, as bytes (255 keeps a channel as it is).
struct Tint {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool Plain() const { return (r & g & b & a) == 255; }
};

/// `in` over `out` by each pixel's alpha (colour and alpha each rounded to the nearest step).
void BlendRow(const uint32_t* in, uint32_t* out, int count);
/// `in` times `tint` over `out`, as SDL blends a texture with a colour and alpha modulation:
/// colour and alpha times the tint, the colour times that alpha, then over `out`.
void BlendTintedRow(const uint32_t* in, uint32_t* out, int count, Tint tint);
/// The colour `argb` over `out` by its alpha, as SDL blends a filled rectangle.
void BlendColorRow(uint32_t argb, uint32_t* out, int count);

/// Rows of a picture drawn untinted by its runs: opaque runs copied, the others blended as BlendRow
/// blends them, clear pixels left alone; only the picture's columns `from` to `to` - 1.
struct RunRows {
    const uint32_t* in = nullptr;  // the picture's first row drawn, column 0
    size_t inPitch = 0;            // pixels from one row to the next
    uint32_t* out = nullptr;       // where that pixel lands
    size_t outPitch = 0;
    const RunTable* table = nullptr;
    int firstRow = 0, rowCount = 0;  // the picture's rows drawn
    int from = 0, to = 0;
};
void DrawRuns(const RunRows& rows);

/// `count` pixels of `argb` in place of what `out` holds.
void FillRow(uint32_t argb, uint32_t* out, int count);

/// The same three one pixel at a time, as the reference the tests hold the fast rows to.
uint32_t BlendPixel(uint32_t in, uint32_t out);
uint32_t BlendTintedPixel(uint32_t in, uint32_t out, Tint tint);
uint32_t BlendColorPixel(uint32_t argb, uint32_t out);

}  // namespace engine::pixels
