#pragma once
// Where a pointer's caption stands beside its arrow on the HUD: on the first side of the arrow
// that is free, slid along the arrow (and along the screen's edge) just far enough to stay clear
// of the HUD's buttons and their keycaps, never over the arrow, and always wholly on the screen.
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

enum class CaptionSide { Above, Below, Left, Right };

/// What a caption must keep clear of, in screen pixels from the bottom-left.
struct CaptionRoom {
    engine::Vec2 screen;                ///< the screen's size
    float gap = 0;                      ///< kept between the caption and its arrow or a button
    std::vector<engine::UiRect> avoid;  ///< the shown buttons and keycaps
};

/// The rectangle of a caption `size` big beside `arrow`, trying `sides` in order. On each side
/// its place beside the arrow comes first, then places slid along the arrow (at most until the
/// caption's near end stands one and a half arrow lengths beyond the arrow's end), nearest first; the first
/// place that is on the screen, clear of the arrow and of everything in `room.avoid` wins. Where none is
/// clear, the place clear of the arrow that covers the least. `taken` (if given) receives the side used.
engine::UiRect PlaceCaption(const engine::UiRect& arrow, engine::Vec2 size,
                            const std::vector<CaptionSide>& sides, const CaptionRoom& room,
                            CaptionSide* taken = nullptr);

/// True when `a` and `b` share more than half a pixel each way.
bool CaptionOverlaps(const engine::UiRect& a, const engine::UiRect& b);
