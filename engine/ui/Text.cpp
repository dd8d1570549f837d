#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/render/WorldText.h"

namespace engine {

namespace {
// Text measured without the scene's cache (a bare test scene) uses one of its own: no font
// needed for the estimate.
TextLayout MeasureLayout(const Scene& scene, const std::string& text, bool rich, int px, float wrap,
                         float spacing) {
    if (TextCache* texts = scene.GetModule<TextCache>()) return texts->Layout(text, rich, px, wrap, spacing);
    TextCache estimate("");
    return estimate.Layout(text, rich, px, wrap, spacing);
}
}  // namespace

Vec2 Text::PreferredSize() const {
    const int px = std::max(1, static_cast<int>(std::lround(fontSize)));
    TextLayout l = MeasureLayout(GetScene(), text, richText, px, 0, lineSpacing);
    // Converts back from the rounded size: fontSize 20.4 is measured at 20 pixels and multiplied
    // by 1.02.
    const float k = fontSize / px;
    return {l.width * k, l.height * k};
}

float Text::PreferredHeight(float width) const {
    const int px = std::max(1, static_cast<int>(std::lround(fontSize)));
    const float k = fontSize / px;
    // The wrap width is divided by k to match the rounded size the layout uses; 0 means no
    // wrapping.
    TextLayout l = MeasureLayout(GetScene(), text, richText, px, wrap ? width / k : 0, lineSpacing);
    return l.height * k;
}

float Text::FittedTextScale(TextCache& texts, float rectW, float rectH, float unitPx, float textScale) const {
    constexpr float kStep = 0.05f;
    // A rounding slack of half a pixel, so a text that fits at 1 is never refused by rounding.
    // Measured as DrawWidget draws: at a whole pixel size, scaled by what the rounding left over
    // (a text measured unscaled could be drawn a few pixels wider than its rectangle).
    auto fits = [&](float k) {
        const float want = fontSize * unitPx * k;
        const int px = std::max(1, static_cast<int>(std::lround(want)));
        const float s = want / px;
        const TextLayout l = texts.Layout(text, richText, px, wrap ? rectW / s : 0, lineSpacing);
        return (wrap || l.width * s <= rectW + 0.5f) && l.height * s <= rectH + 0.5f;
    };
    for (float k = textScale; k > 1 + kStep / 2; k -= kStep)
        if (fits(k)) return k;
    return 1;
}

void Text::DrawWidget(const UiDrawContext& ctx) {
    const Color c = DrawColor();
    if (text.empty() || c.a <= 0 || !ctx.texts) return;
    float grow = 1;
    // A text scale of 1 or less leaves grow at 1, so it never shrinks the label.
    if (ctx.textScale > 1) {
        if (fit_.text != text || fit_.fontSize != fontSize || fit_.w != ctx.rect.w || fit_.h != ctx.rect.h ||
            fit_.unitPx != ctx.scale || fit_.textScale != ctx.textScale || fit_.wrap != wrap) {
            fit_ = {text, fontSize, ctx.rect.w, ctx.rect.h, ctx.scale, ctx.textScale, wrap, 1};
            fit_.result = FittedTextScale(*ctx.texts, ctx.rect.w, ctx.rect.h, ctx.scale, ctx.textScale);
        }
        grow = fit_.result;
    }
    const float wantPx = fontSize * ctx.scale * grow;
    if (wantPx < 1) return;
    const int px = std::max(1, static_cast<int>(std::lround(wantPx)));
    // A wanted 22.5 pixels is laid out at 23, so k is about 0.978 and the wrap width grows to
    // match.
    const float k = wantPx / px;
    const float wrapPx = wrap ? ctx.rect.w / k : 0;
    const TextLayout& layout = layout_.Get(*ctx.texts, text, richText, px, wrapPx, lineSpacing);
    // Alignment values run three to a row, so 3 to 5 give row 1. The row then takes 0, half or all
    // of the spare height as the top margin.
    const int row = static_cast<int>(alignment) / 3;
    const float h = layout.height * k;
    const float top = ctx.rect.y + (ctx.rect.h - h) * (row * 0.5f);
    DrawTextLayout(*ctx.device, *ctx.texts, layout, {ctx.rect.x, top}, ctx.rect.w, alignment, c, k);
}

}  // namespace engine
