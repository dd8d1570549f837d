/*
 * Draws a picture or a plain colour into the widget's device rectangle. DrawWidget first settles
 * the tint and, for a filled image, the visible fractions, then takes one of three ways out: a
 * colour fill without a picture, nine pieces for a sliced one, or a single quad. Bitmaps come from
 * the picture cache at the size about to be drawn, so the source rectangles are worked out from
 * the bitmap returned.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/render/PictureCache.h"

namespace engine {

Vec2 Image::PreferredSize() const {
    if (sprite.Empty()) return {};
    PictureCache* pictures = GetScene().GetModule<PictureCache>();
    if (!pictures) return {};
    const float m = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1;
    return pictures->NaturalSize(sprite.ref) / m;
}

void Image::DrawWidget(const UiDrawContext& ctx) {
    const Color c = DrawColor();
    if (c.a <= 0) return;
    PixelRect dst = ctx.rect;
    if (dst.w <= 0 || dst.h <= 0) return;
    // The visible part of a filled image, as fractions of the whole.
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;  // u left to right, v top to bottom
    if (type == Type::Filled) {
        const float f = Clamp01(fillAmount);
        if (f <= 0) return;
        // The fractions cut the side opposite the origin: an amount of 0.25 from the right shows u
        // from 0.75 to 1, and from the bottom v from 0.75 to 1, as v runs downwards.
        if (fillMethod == FillMethod::Horizontal) {
            if (fillOrigin == 1)
                u0 = 1 - f;
            else
                u1 = f;
        } else {
            if (fillOrigin == 1)
                v1 = f;  // from the top
            else
                v0 = 1 - f;  // from the bottom
        }
    }
    if (sprite.Empty() || !ctx.pictures) {
        ctx.device->Fill({dst.x + dst.w * u0, dst.y + dst.h * v0, dst.w * (u1 - u0), dst.h * (v1 - v0)}, c);
        return;
    }
    const Vec2 natural = ctx.pictures->NaturalSize(sprite.ref);
    if (natural.x <= 0 || natural.y <= 0) return;

    // A sliced image whose borders are all zero is drawn as a single quad below, where
    // preserveAspect applies too.
    if (type == Type::Sliced && (border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0)) {
        const float m = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1;
        const float k = ctx.scale / m;  // device pixels per picture pixel
        BitmapPtr b = ctx.pictures->Get(sprite.ref, natural.x * k, natural.y * k);
        if (!b) return;
        const float kb = b->Width() / natural.x;  // bitmap pixels per picture pixel
        // Borders never take more than the rectangle has.
        float l = border[0] * k, r = border[2] * k, t = border[3] * k, bt = border[1] * k;
        // Borders too wide for the rectangle shrink together: 40 + 40 in a width of 60 gives 0.75,
        // so 30 each and an empty middle column. The source borders keep their size, so corners
        // are squeezed, not cropped.
        const float sx = (l + r) > dst.w ? dst.w / (l + r) : 1.f,
                    sy = (t + bt) > dst.h ? dst.h / (t + bt) : 1.f;
        l *= sx;
        r *= sx;
        t *= sy;
        bt *= sy;
        const float srcX[4] = {0, border[0] * kb, b->Width() - border[2] * kb,
                               static_cast<float>(b->Width())};
        const float srcY[4] = {0, border[3] * kb, b->Height() - border[1] * kb,
                               static_cast<float>(b->Height())};
        const float dstX[4] = {dst.x, dst.x + l, dst.x + dst.w - r, dst.x + dst.w};
        const float dstY[4] = {dst.y, dst.y + t, dst.y + dst.h - bt, dst.y + dst.h};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                DrawQuad q;
                q.src = {srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]};
                // Edges are rounded, not sizes, so neighbouring pieces share the same pixel edge
                // and leave no gap: edges 10.4 and 20.6 give a piece from 10 to 21, and the next
                // starts at 21.
                q.dst = {std::round(dstX[col]), std::round(dstY[row]),
                         std::round(dstX[col + 1]) - std::round(dstX[col]),
                         std::round(dstY[row + 1]) - std::round(dstY[row])};
                if (q.src.w <= 0 || q.src.h <= 0 || q.dst.w <= 0 || q.dst.h <= 0) continue;
                q.tint = c;
                ctx.device->Draw(*b, q);
            }
        return;
    }

    if (preserveAspect) {
        // The smaller ratio fits the whole picture: 100 x 50 in 200 x 200 scales by 2 to 200 x
        // 100, moved 50 down. This precedes the fill cut, so fractions apply to the fitted
        // picture.
        const float s = std::min(dst.w / natural.x, dst.h / natural.y);
        const float w = natural.x * s, h = natural.y * s;
        dst = {dst.x + (dst.w - w) * 0.5f, dst.y + (dst.h - h) * 0.5f, w, h};
    }
    // The whole size is requested even for a partly filled image, so a changing fillAmount does
    // not change the request.
    BitmapPtr b = ctx.pictures->Get(sprite.ref, dst.w, dst.h);
    if (!b) return;
    const float bw = static_cast<float>(b->Width()), bh = static_cast<float>(b->Height());
    DrawQuad q;
    q.src = {bw * u0, bh * v0, bw * (u1 - u0), bh * (v1 - v0)};
    q.dst = {dst.x + dst.w * u0, dst.y + dst.h * v0, dst.w * (u1 - u0), dst.h * (v1 - v0)};
    q.tint = c;
    ctx.device->Draw(*b, q);
}

}  // namespace engine
