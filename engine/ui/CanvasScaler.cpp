/*
 * Computes the scale from the screen-to-reference ratios of width and height, falling back to 1
 * for sizes that have no usable ratio or logarithm.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ScaleFactorFor(Vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.f;
    // Logarithms make opposite ratios cancel: width 2x and height 0.5x give 1 and -1, which blend
    // at 0.5 to 0, a factor of 1.
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    if (expandToFit) return std::exp2(std::min(logW, logH));
    const float m = Clamp01(matchWidthOrHeight);
    return std::exp2(Lerp(logW, logH, m));
}

}  // namespace engine
