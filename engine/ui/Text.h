#pragma once
// A text label in the widget's rectangle: plain or rich (`<color=#RRGGBB>` tags), `fontSize` in
// canvas units, placed by `alignment`, wrapped at the rectangle's width when `wrap` is set.
// Labels do not catch pointers unless `raycastTarget` is set.
#include <string>

#include "engine/render/TextCache.h"
#include "engine/render/TextLayoutCache.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
  public:
    Text() {
        raycastTarget = false;
        color = {0.196f, 0.196f, 0.196f, 1};
    }

    std::string text;
    float fontSize = 32;
    TextAlign alignment = TextAlign::UpperLeft;
    bool richText = true;
    bool wrap = true;
    float lineSpacing = 1;

    /// The unwrapped size of the text in canvas units.
    Vec2 PreferredSize() const override;
    /// The height the text needs when wrapped at `width` canvas units.
    float PreferredHeight(float width) const;
    void DrawWidget(const UiDrawContext& ctx) override;
    /// How much larger than `fontSize` the text is drawn for a text scale of `textScale` in a
    /// rectangle of `rectW` x `rectH` pixels at `unitPx` pixels per canvas unit: `textScale` when
    /// the text fits the rectangle there (wrapped when `wrap`), else the largest step of 0.05
    /// toward it that fits, never below 1 (a text that overflows at 1 stays as it was laid out).
    float FittedTextScale(TextCache& texts, float rectW, float rectH, float unitPx, float textScale) const;

  private:
    TextLayoutCache layout_;
    // The last fit, measured again only when something it depends on changes.
    struct Fit {
        std::string text;
        float fontSize = 0, w = -1, h = -1, unitPx = 0, textScale = 0;
        bool wrap = false;
        float result = 1;
    } fit_;
};

}  // namespace engine
