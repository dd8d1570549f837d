#pragma once
// A large SVG picture wanted soon (the loading screen's backdrop) rasterised in horizontal bands,
// each on a thread of its own, and put together: one rasterisation of a screen-sized picture takes
// about a tenth of a second. Each band is the same document with its root framed on that band's
// part of the view box, so shapes land where they do in one piece (edges can differ by rounding,
// a step of antialiasing on a few pixels in ten thousand).
#include <string>

#include "engine/core/Math.h"

struct SDL_Surface;

namespace engine {

/// How many bands this machine rasterises at once: one per spare processor, four at most.
int SvgBandsForThisMachine();

/// `svg` (its size `natural`, in pixels) rasterised `width` pixels wide, as one piece of that width
/// would be, in `bands` bands (in the rasteriser's own format). A document whose root cannot be framed on a
/// band (no usable size, a view box of another shape than its size) is rasterised in one piece. nullptr when
/// it cannot be rasterised.
SDL_Surface* RasteriseSvgInBands(const std::string& svg, Vec2 natural, int width, int bands);

}  // namespace engine
