#pragma once
// How a canvas turns screen pixels into canvas units. With ScaleWithScreenSize the canvas is
// scaled so that the reference resolution fits, blending (in log space) between matching the
// screen's width (0) and its height (1). With `expandToFit` the canvas instead matches whichever
// side keeps it at least as large as the reference in both directions, so a layout made for the
// reference fits any window shape (portrait, 4:3, 21:9) without running off an edge.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class CanvasScaler : public Component {
  public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1920, 1080};
    /// 0: match the width, 1: match the height.
    float matchWidthOrHeight = 0;
    /// Pixels per canvas unit with ConstantPixelSize.
    float scaleFactor = 1;
    /// Never smaller than the reference: match the width on narrow screens, the height on wide
    /// ones (overrides matchWidthOrHeight).
    bool expandToFit = false;

    /// Screen pixels per canvas unit on a screen of that size.
    float ScaleFactorFor(Vec2 screenSize) const;
};

}  // namespace engine
