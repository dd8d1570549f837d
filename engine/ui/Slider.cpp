/*
 * Holds a value within a range and shows it by moving the anchors of the fill and the handle along
 * one axis. Pointer input is turned from screen pixels into a fraction of the track, then passes
 * through SetValue, which cleans it, stores it, updates the visuals and only then tells the
 * listeners.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine {

void Slider::Created() {
    Selectable::Created();
    // Conventional children when the layout names none.
    if (!fillRect)
        if (SceneObject* f = Owner().FindDescendant("Fill"))
            fillRect = Ref<RectTransform>(f->GetComponent<RectTransform>());
    if (!handleRect)
        if (SceneObject* h = Owner().FindDescendant("Handle"))
            handleRect = Ref<RectTransform>(h->GetComponent<RectTransform>());
    // The starting value may lie outside the layout's range: 0 becomes 1 in a range of 1 to 5.
    // Listeners are not told.
    value_ = Clean(value_);
    RefreshVisuals();
}

float Slider::Clean(float v) const {
    // minValue may be above maxValue, but clamping needs ordered bounds.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero.
    if (maxValue == minValue) return 0;
    return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clean(v);
    RefreshVisuals();
}

void Slider::PressByKey() {
    onKeyPress.Invoke();
    // Read after the listeners ran, so a value they set counts. In a range of 0 to 10, 4 goes to
    // 10 and 5 goes to 0.
    SetValue(NormalizedValue() < 0.5f ? maxValue : minValue);
}

void Slider::SetValue(float v) {
    const float clean = Clean(v);
    if (clean == value_) {
        // The value is the same, but the range or direction may have changed since the last
        // refresh.
        RefreshVisuals();
        return;
    }
    value_ = clean;
    RefreshVisuals();
    onValueChanged.Invoke(value_);
}

// Sets anchors on the slider's axis only. At a fraction of 0.25 a reversed fill spans 0.75 to 1
// and its handle sits at 0.75.
void Slider::RefreshVisuals() {
    const float n = NormalizedValue();
    const int axis = Vertical() ? 1 : 0;
    auto set = [axis](Vec2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
    if (RectTransform* f = fillRect.Get()) {
        if (Reversed()) {
            set(f->anchorMin, 1 - n);
            set(f->anchorMax, 1);
        } else {
            set(f->anchorMin, 0);
            set(f->anchorMax, n);
        }
    }
    if (RectTransform* h = handleRect.Get()) {
        const float at = Reversed() ? 1 - n : n;
        set(h->anchorMin, at);
        set(h->anchorMax, at);
    }
}

RectTransform* Slider::Track() const {
    if (RectTransform* h = handleRect.Get())
        if (SceneObject* p = h->Owner().Parent())
            if (auto* rt = p->GetComponent<RectTransform>()) return rt;
    if (RectTransform* f = fillRect.Get())
        if (SceneObject* p = f->Owner().Parent())
            if (auto* rt = p->GetComponent<RectTransform>()) return rt;
    return Owner().GetComponent<RectTransform>();
}

Vec2 Slider::ScreenPointAt(float n) const {
    RectTransform* track = Track();
    if (!track) return {};
    const UiRect r = track->ScreenRect();
    n = Clamp01(n);
    if (Reversed()) n = 1 - n;
    if (Vertical()) return {r.x + r.width * 0.5f, r.y + r.height * n};
    return {r.x + r.width * n, r.y + r.height * 0.5f};
}

// With a track from x 100, 200 wide, and an offset of 5, a pointer at 255 gives (250 - 100) / 200
// = 0.75, or 0.25 when reversed.
void Slider::FollowPointer(Vec2 screen) {
    RectTransform* track = Track();
    if (!track) return;
    const UiRect r = track->ScreenRect();
    const Vec2 p = screen - offset_;
    float n =
        Vertical() ? (r.height > 0 ? (p.y - r.y) / r.height : 0) : (r.width > 0 ? (p.x - r.x) / r.width : 0);
    n = Clamp01(n);
    if (Reversed()) n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!IsInteractable()) return;
    Selectable::OnPointerDown(e);
    offset_ = {};
    if (RectTransform* h = handleRect.Get()) {
        // Measured before FollowPointer can move the handle; OnDrag keeps using this offset until
        // the next press.
        const UiRect hr = h->ScreenRect();
        if (hr.Contains(e.position)) offset_ = e.position - hr.Center();
    }
    FollowPointer(e.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    e.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& e) {
    // Checked on each move, so a slider disabled during a drag stops following.
    if (!IsInteractable()) return;
    FollowPointer(e.position);
}

}  // namespace engine
