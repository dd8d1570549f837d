/*
 * Works out where widgets sit, from anchors, pivots and scales. ComputeUiSpace climbs to the
 * outermost canvas, then applies ChildUiSpace once per level on the way back down, and the
 * rectangle queries convert its result to local, canvas or screen units. Nothing is cached, so a
 * changed field counts at the next query, and each query costs a walk up the parents. The two
 * setters only rewrite a widget's own fields.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

UiRect UiSpace::CanvasRect() const {
    float x0 = origin.x + scale.x * rect.x, x1 = origin.x + scale.x * (rect.x + rect.width);
    float y0 = origin.y + scale.y * rect.y, y1 = origin.y + scale.y * (rect.y + rect.height);
    // A negative scale swaps the ends: origin 100, scale -1 and a local span of -20 to 30 give 120
    // and 70, reordered so that the width stays positive.
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    return {x0, y0, x1 - x0, y1 - y0};
}

UiSpace ChildUiSpace(const UiSpace& parent, const SceneObject& child) {
    const RectTransform* rt = child.GetComponent<RectTransform>();
    Vec2 aMin{0, 0}, aMax{1, 1}, pivot{0.5f, 0.5f}, pos{0, 0}, delta{0, 0};
    if (rt) {
        aMin = rt->anchorMin;
        aMax = rt->anchorMax;
        pivot = rt->pivot;
        pos = rt->anchoredPosition;
        delta = rt->sizeDelta;
    }
    const UiRect& pr = parent.rect;
    const Vec2 boxMin{pr.x + pr.width * aMin.x, pr.y + pr.height * aMin.y};
    const Vec2 boxMax{pr.x + pr.width * aMax.x, pr.y + pr.height * aMax.y};
    // For a parent spanning -200 to 200, anchors 0.25 and 0.75 give a box from -100 to 100. A
    // sizeDelta of 20 makes the size 220, and with a centred pivot and position 10 the pivot lands
    // at 10.
    const Vec2 size = (boxMax - boxMin) + delta;
    const Vec2 ref{Lerp(boxMin.x, boxMax.x, pivot.x), Lerp(boxMin.y, boxMax.y, pivot.y)};
    const Vec2 pivotInParent = ref + pos;
    const Vec3 ls = child.transform().LocalScale();
    UiSpace s;
    s.origin = {parent.origin.x + parent.scale.x * pivotInParent.x,
                parent.origin.y + parent.scale.y * pivotInParent.y};
    // The child's own scale enters only here, after its origin is set in the parent's units, so
    // scaling leaves the pivot in place.
    s.scale = {parent.scale.x * ls.x, parent.scale.y * ls.y};
    s.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    return s;
}

bool ComputeUiSpace(const SceneObject& o, UiSpace& out, Canvas** canvasOut) {
    // The outermost canvas is the screen; inner canvases are laid out like any widget.
    std::vector<const SceneObject*> path;
    int canvasAt = -1;
    Canvas* canvas = nullptr;
    // The climb does not stop at the first canvas, so the last one found is the outermost. The
    // path runs from the widget upwards, hence the backward loop below; on failure `out` is left
    // untouched.
    for (const SceneObject* p = &o; p; p = p->Parent()) {
        if (Canvas* c = p->GetComponent<Canvas>()) {
            canvas = c;
            canvasAt = static_cast<int>(path.size());
        }
        path.push_back(p);
    }
    if (canvasOut) *canvasOut = canvas;
    if (!canvas) return false;
    UiSpace s = canvas->RootSpace();
    for (int i = canvasAt - 1; i >= 0; --i) s = ChildUiSpace(s, *path[i]);
    out = s;
    return true;
}

bool ScreenRectOf(const SceneObject& o, UiRect& out) {
    UiSpace s;
    Canvas* canvas = nullptr;
    if (!ComputeUiSpace(o, s, &canvas)) return false;
    const float k = canvas->ScaleFactor();
    const UiRect r = s.CanvasRect();
    out = {r.x * k, r.y * k, r.width * k, r.height * k};
    return true;
}

UiRect RectTransform::rect() const {
    UiSpace s;
    if (ComputeUiSpace(Owner(), s)) return s.rect;
    // Not on a canvas: the anchors have nothing to stretch over.
    return {-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y, sizeDelta.x, sizeDelta.y};
}

UiRect RectTransform::CanvasRect() const {
    UiSpace s;
    if (ComputeUiSpace(Owner(), s)) return s.CanvasRect();
    return {anchoredPosition.x - pivot.x * sizeDelta.x, anchoredPosition.y - pivot.y * sizeDelta.y,
            sizeDelta.x, sizeDelta.y};
}

UiRect RectTransform::ScreenRect() const {
    UiSpace s;
    Canvas* canvas = nullptr;
    // Off a canvas there is no scale factor, so the result stays in the widget's own units.
    if (!ComputeUiSpace(Owner(), s, &canvas)) return CanvasRect();
    const float k = canvas->ScaleFactor();
    UiRect r = s.CanvasRect();
    return {r.x * k, r.y * k, r.width * k, r.height * k};
}

Canvas* RectTransform::GetCanvas() const {
    // This stops at the nearest canvas, while ComputeUiSpace measures from the outermost; with
    // nested canvases the two differ.
    for (const SceneObject* p = &Owner(); p; p = p->Parent())
        if (Canvas* c = p->GetComponent<Canvas>()) return c;
    return nullptr;
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Vec2 parentSize{0, 0};
    if (SceneObject* parent = Owner().Parent()) {
        UiSpace ps;
        if (ComputeUiSpace(*parent, ps)) parentSize = ps.rect.Size();
    }
    if (axis == 0)
        sizeDelta.x = size - parentSize.x * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = size - parentSize.y * (anchorMax.y - anchorMin.y);
}

void RectTransform::SetInsetAndSizeFromParentEdge(int edge, float inset, float size) {
    const int axis = (edge == 2 || edge == 3) ? 1 : 0;
    const bool end = edge == 1 || edge == 2;  // right or top
    const float a = end ? 1.f : 0.f;
    if (axis == 0) {
        anchorMin.x = anchorMax.x = a;
        sizeDelta.x = size;
        // Insets point inwards, so they are negative from the right: inset 10, size 100 and pivot
        // 0.5 give -60 there and 60 from the left. The other axis is untouched.
        anchoredPosition.x = end ? -inset - size * (1 - pivot.x) : inset + size * pivot.x;
    } else {
        anchorMin.y = anchorMax.y = a;
        sizeDelta.y = size;
        anchoredPosition.y = end ? -inset - size * (1 - pivot.y) : inset + size * pivot.y;
    }
}

}  // namespace engine
