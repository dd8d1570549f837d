/*
 * Lays out text at a stepped font size and stretches the result to the exact size the view needs.
 * Draw works out size, wrap width and block position, and drops blocks outside the viewport;
 * DrawTextLayout then places each line and issues one quad per run.
 */
#include "engine/render/WorldText.h"

#include <cmath>

#include "engine/render/PictureCache.h"

namespace engine {

void DrawTextLayout(DrawDevice& device, TextCache& texts, const TextLayout& layout, Vec2 topLeft,
                    float boxWidth, TextAlign align, Color color, float scale) {
    const int column = static_cast<int>(align) % 3;
    float y = topLeft.y;
    for (const TextLine& line : layout.lines) {
        const float lineW = line.width * scale;
        float x = topLeft.x;
        if (column == 1) x += (boxWidth - lineW) * 0.5f;
        if (column == 2) x += boxWidth - lineW;
        for (const TextRun& run : line.runs) {
            BitmapPtr b = texts.Run(run.text, layout.px);
            if (!b) continue;
            // A run's own colour replaces the tint, but its alpha is still multiplied, so fading
            // the text fades coloured runs too.
            Color c =
                run.colored ? Color{run.color.r, run.color.g, run.color.b, run.color.a * color.a} : color;
            DrawQuad q;
            q.src = {0, 0, static_cast<float>(b->Width()), static_cast<float>(b->Height())};
            q.dst = {std::round(x + run.x * scale), std::round(y), b->Width() * scale, b->Height() * scale};
            q.tint = c;
            device.Draw(*b, q);
        }
        // y stays unrounded, so rounding errors do not build up from line to line.
        y += layout.lineHeight * scale;
    }
}

void WorldText::Draw(const WorldView& view) {
    if (text.empty() || color.a <= 0 || !view.texts) return;
    const Vec3 scale = transform().LossyScale();
    const float wantPx = fontSize * std::fabs(scale.y) * view.ppu;
    if (wantPx < 2) return;
    // Font sizes follow the picture ladder, so a zoom does not render every frame.
    const int px = PictureCache::QuantiseSize(wantPx);
    // The stretch that makes up for the stepped size: wanting 30 px with a 32 px layout gives
    // 0.9375.
    const float k = wantPx / px;
    // Divided by k because the layout wraps in its own unstretched pixels.
    const float wrapPx = wrapWidth > 0 ? wrapWidth * std::fabs(scale.x) * view.ppu / k : 0;
    const TextLayout& layout = layout_.Get(*view.texts, text, richText, px, wrapPx);
    const float w = layout.width * k, h = layout.height * k;
    // Alignment values run row by row, three to a row: 5 gives column 2, row 1, so the anchor is
    // the middle of the right edge.
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    const Vec2 anchor = view.ToDevice(transform().Position2D());
    const float left = anchor.x - w * (column * 0.5f);
    const float top = anchor.y - h * (row * 0.5f);
    if (left > view.viewport.x + view.viewport.w || left + w < view.viewport.x ||
        top > view.viewport.y + view.viewport.h || top + h < view.viewport.y)
        return;
    DrawTextLayout(*view.device, *view.texts, layout, {left, top}, w, alignment, color, k);
}

}  // namespace engine
