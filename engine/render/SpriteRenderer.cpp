/*
 * Places a picture in the world and sends it to the device as one quad. Draw goes from picture
 * size to world rectangle, tests that against the view, then fetches a bitmap for the resulting
 * pixel size. It repeats the arithmetic of DrawnSize and WorldBounds, so a change to size, scale
 * or pivot handling belongs in both places.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/render/PictureCache.h"

namespace engine {

Vec2 SpriteRenderer::DrawnSize() const {
    // One non-zero component is enough to take the set size whole: (2, 0) stays 2 by 0, and Draw
    // then skips it.
    if (size.x != 0 || size.y != 0) return size;
    if (sprite.Empty()) return {};
    PictureCache* pictures = GetScene().GetModule<PictureCache>();
    if (!pictures) return {};
    const Vec2 n = pictures->NaturalSize(sprite.ref);
    const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 128;
    return n / ppu;
}

void SpriteRenderer::WorldBounds(Vec2& min, Vec2& max) const {
    const Vec2 s = DrawnSize();
    const Vec3 scale = transform().LossyScale();
    const Vec2 p = transform().Position2D();
    const float w = s.x * std::fabs(scale.x), h = s.y * std::fabs(scale.y);
    // A mirrored sprite keeps its pivot where it is; the picture swings around it.
    const float px = scale.x < 0 ? 1 - pivot.x : pivot.x;
    const float py = scale.y < 0 ? 1 - pivot.y : pivot.y;
    // With w 4, p.x 10 and pivot.x 0.25 this spans 9 to 13; under a negative scale px is 0.75 and
    // it spans 7 to 11.
    min = {p.x - w * px, p.y - h * py};
    max = {min.x + w, min.y + h};
}

void SpriteRenderer::Draw(const WorldView& view) {
    if (sprite.Empty() || color.a <= 0) return;
    Vec2 natural = view.pictures->NaturalSize(sprite.ref);
    if (natural.x <= 0 || natural.y <= 0) return;
    const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 128;
    const Vec2 s = (size.x != 0 || size.y != 0) ? size : natural / ppu;
    const Vec3 scale = transform().LossyScale();
    const float w = s.x * std::fabs(scale.x), h = s.y * std::fabs(scale.y);
    if (w <= 0 || h <= 0) return;
    const Vec2 p = transform().Position2D();
    // A flip and a negative scale cancel out. The flip does not enter px, so it mirrors the
    // picture inside an unchanged rectangle.
    const bool mirrorX = (scale.x < 0) != flipX;
    const bool mirrorY = (scale.y < 0) != flipY;
    const float px = scale.x < 0 ? 1 - pivot.x : pivot.x;
    const float py = scale.y < 0 ? 1 - pivot.y : pivot.y;
    const Vec2 min{p.x - w * px, p.y - h * py};
    const Vec2 max{min.x + w, min.y + h};
    if (!view.Overlaps(min, max)) return;

    const float pw = w * view.ppu, ph = h * view.ppu;
    BitmapPtr b = view.pictures->Get(sprite.ref, pw, ph);
    if (!b) return;
    const Vec2 topLeft = view.ToDevice({min.x, max.y});
    DrawQuad q;
    // The bitmap's own dimensions are used because they may differ from pw by ph.
    q.src = {0, 0, static_cast<float>(b->Width()), static_cast<float>(b->Height())};
    q.dst = {topLeft.x, topLeft.y, pw, ph};
    q.tint = color;
    q.flipX = mirrorX;
    q.flipY = mirrorY;
    const float rot = transform().Rotation();
    if (rot != 0) {
        // Counter-clockwise in the world is clockwise-negative on a y-down device.
        q.angle = -rot;
        const Vec2 pivotDevice = view.ToDevice(p);
        // Given relative to the quad's top left, so that the turn is about the pivot.
        q.center = {pivotDevice.x - topLeft.x, pivotDevice.y - topLeft.y};
    }
    view.device->Draw(*b, q);
}

}  // namespace engine
