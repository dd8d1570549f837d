#pragma once
// A widget's rectangle, laid out in its parent's rectangle:
//   anchors (anchorMin..anchorMax, 0..1 of the parent) give the reference box; its size is the
//   anchors' span plus `sizeDelta`; `pivot` (0..1 of the rectangle) is placed `anchoredPosition`
//   away from the anchors' point at the pivot. Units are canvas units (see Canvas), +y up.
// The object's local scale scales the widget about its pivot (rotation is not used by widgets).
// An object under a canvas without a RectTransform fills its parent.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/AnimClip.h"

namespace engine {

class Canvas;
class SceneObject;

/// A rectangle from its lower-left corner, +y up.
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vec2 Size() const { return {width, height}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const UiRect&) const = default;
};

/// Where a widget sits: canvas point = origin + scale * local point; `rect` in local units
/// relative to the pivot.
struct UiSpace {
    Vec2 origin;
    Vec2 scale{1, 1};
    UiRect rect;
    /// The rectangle in canvas units.
    UiRect CanvasRect() const;
};

class RectTransform : public Component, public ClipAnchor {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    /// The rectangle in its own units, relative to its pivot (x, y: lower-left corner).
    UiRect rect() const;
    Vec2 Size() const { return rect().Size(); }
    /// The rectangle in canvas units, from the canvas's lower-left corner.
    UiRect CanvasRect() const;
    /// The rectangle in screen pixels, from the screen's lower-left corner.
    UiRect ScreenRect() const;
    /// The canvas the widget is on (nearest one up the parents), or nullptr.
    Canvas* GetCanvas() const;

    /// Sets the size along an axis (0 x, 1 y) whatever the anchors, by changing sizeDelta.
    void SetSizeWithCurrentAnchors(int axis, float size);
    /// Anchors the rectangle to one corner edge of its parent, `inset` from it, `size` long
    /// (edge 0 left, 1 right, 2 top, 3 bottom), the way layout groups place their children.
    void SetInsetAndSizeFromParentEdge(int edge, float inset, float size);

    Vec2& ClipAnchoredPosition() override { return anchoredPosition; }
};

/// The space of a widget object (with or without a RectTransform) and its canvas; false when it
/// is on no canvas.
bool ComputeUiSpace(const SceneObject& o, UiSpace& out, Canvas** canvas = nullptr);
/// The space of `child` inside a parent's space.
UiSpace ChildUiSpace(const UiSpace& parent, const SceneObject& child);
/// Where a widget object (with or without a RectTransform) is on the screen, in pixels from the
/// bottom-left (scripts tap its centre); false when it is on no canvas.
bool ScreenRectOf(const SceneObject& o, UiRect& out);

}  // namespace engine
