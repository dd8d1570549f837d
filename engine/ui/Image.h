#pragma once
// A picture (or a plain colour without one) filling the widget's rectangle.
//   Simple: stretched (or fitted, with preserveAspect).
//   Sliced: nine pieces; `border` (left, bottom, right, top, in picture pixels) keeps the corners
//           unstretched (rounded panels).
//   Filled: only `fillAmount` (0..1) of it shows, horizontally from the left or right, or
//           vertically from the bottom or top (progress bars).
#include "engine/render/AnimClip.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic, public ClipPicture {
  public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical };

    Sprite sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Horizontal: 0 from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the top.
    int fillOrigin = 0;
    float fillAmount = 1;
    float border[4] = {0, 0, 0, 0};
    /// Picture pixels per canvas unit (a sliced border of 32 picture pixels is 32 canvas units at 1).
    float pixelsPerUnitMultiplier = 1;

    /// The picture's natural size in canvas units.
    Vec2 PreferredSize() const override;
    void DrawWidget(const UiDrawContext& ctx) override;

    Sprite& ClipSprite() override { return sprite; }
    Color& ClipColor() override { return color; }
};

}  // namespace engine
