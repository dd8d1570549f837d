#include "ui/CaptionPlace.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kRounding = 0.5f;  // pixels of overlap that are only rounding

float OverlapArea(const engine::UiRect& a, const engine::UiRect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > kRounding && h > kRounding ? w * h : 0;
}

engine::UiRect Around(engine::Vec2 centre, engine::Vec2 size) {
    return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
}

/// `centre` moved as little as it takes for the caption to lie wholly on the screen; a caption
/// larger than the screen is centred on it.
engine::Vec2 OnScreen(engine::Vec2 centre, engine::Vec2 size, engine::Vec2 screen) {
    auto inside = [](float c, float half, float length) {
        return half * 2 >= length ? length * 0.5f : std::clamp(c, half, length - half);
    };
    return {inside(centre.x, size.x * 0.5f, screen.x), inside(centre.y, size.y * 0.5f, screen.y)};
}

float& Along(engine::Vec2& v, bool x) {
    return x ? v.x : v.y;
}

}  // namespace

bool CaptionOverlaps(const engine::UiRect& a, const engine::UiRect& b) {
    return OverlapArea(a, b) > 0;
}

engine::UiRect PlaceCaption(const engine::UiRect& arrow, engine::Vec2 size,
                            const std::vector<CaptionSide>& sides, const CaptionRoom& room,
                            CaptionSide* taken) {
    const float gap = room.gap;
    const engine::Vec2 mid = arrow.Center();
    bool found = false;
    float leastCovered = std::numeric_limits<float>::max();
    engine::UiRect best = Around(OnScreen(mid, size, room.screen), size);
    CaptionSide bestSide = sides.empty() ? CaptionSide::Above : sides.front();
    for (const CaptionSide side : sides) {
        engine::Vec2 base = mid;
        switch (side) {
            case CaptionSide::Above:
                base.y = arrow.y + arrow.height + gap + size.y * 0.5f;
                break;
            case CaptionSide::Below:
                base.y = arrow.y - gap - size.y * 0.5f;
                break;
            case CaptionSide::Left:
                base.x = arrow.x - gap - size.x * 0.5f;
                break;
            case CaptionSide::Right:
                base.x = arrow.x + arrow.width + gap + size.x * 0.5f;
                break;
        }
        if (!found) {
            best = Around(OnScreen(base, size, room.screen), size);
            bestSide = side;
            found = true;  // a place to fall back on, even over the arrow
        }
        // Above or below the arrow it slides sideways; beside it, up and down.
        const bool slidesX = side == CaptionSide::Above || side == CaptionSide::Below;
        // It may slide until its near end stands one and a half arrow lengths beyond the arrow's
        // end, still plainly the arrow's caption (past a button that crowds the arrow).
        const float length = slidesX ? size.x : size.y, arrowLength = slidesX ? arrow.width : arrow.height;
        const float reach = length * 0.5f + arrowLength * 2;
        std::vector<float> slides{0};
        for (const engine::UiRect& r : room.avoid) {
            const float low = slidesX ? r.x : r.y, high = low + (slidesX ? r.width : r.height);
            const float at = slidesX ? base.x : base.y;
            slides.push_back(low - gap - length * 0.5f - at);
            slides.push_back(high + gap + length * 0.5f - at);
        }
        std::stable_sort(slides.begin(), slides.end(),
                         [](float a, float b) { return std::fabs(a) < std::fabs(b); });
        for (const float slide : slides) {
            if (std::fabs(slide) > reach + 0.01f) break;
            engine::Vec2 centre = base;
            Along(centre, slidesX) += slide;
            const engine::UiRect place = Around(OnScreen(centre, size, room.screen), size);
            if (CaptionOverlaps(place, arrow)) continue;
            float covered = 0;
            for (const engine::UiRect& r : room.avoid) covered += OverlapArea(place, r);
            if (covered == 0) {
                if (taken) *taken = side;
                return place;
            }
            if (covered < leastCovered) {
                leastCovered = covered;
                best = place;
                bestSide = side;
            }
        }
    }
    if (taken) *taken = bestSide;
    return best;
}
