/*
 * Turns touches into pointer events on widgets. FrameBegin lays the canvases out, then feeds each
 * touch to Press, Move or Release, which share one PointerEventData per pointer id from press to
 * release. Raycast finds the topmost graphic under a point, and the event goes to the nearest
 * object at or above it that has a matching handler. A press thus fixes its press and drag targets
 * once, and later moves go to those, wherever the pointer is.
 */
#include "engine/ui/EventSystem.h"

#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiLayout.h"

namespace engine {

namespace {

constexpr int kMousePointer = kMouseFingerId;

// Searches in the reverse of drawing order: the last child first, and the object itself after its
// children. A parent's rectangle does not limit the search, so a child lying outside it can still
// be hit.
SceneObject* HitIn(const SceneObject& o, const UiSpace& space, Vec2 p) {
    if (!o.ActiveSelf()) return nullptr;
    const auto& children = o.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (!(*it)->ActiveSelf()) continue;
        if (SceneObject* hit = HitIn(**it, ChildUiSpace(space, **it), p)) return hit;
    }
    for (auto& c : o.Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && g->Enabled() && g->raycastTarget && space.CanvasRect().Contains(p))
            return const_cast<SceneObject*>(&o);
    }
    return nullptr;
}

template <typename H>
SceneObject* HandlerObject(SceneObject* start) {
    for (SceneObject* o = start; o; o = o->Parent())
        for (auto& c : o->Components())
            if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) return o;
    return nullptr;
}

template <typename H, typename Fn>
void Execute(SceneObject* o, Fn&& fn) {
    if (!o || o->IsDestroyed()) return;
    // Handlers are collected before any is called, because a handler may change the object's
    // component list.
    std::vector<H*> handlers;
    for (auto& c : o->Components())
        if (c->IsActiveAndEnabled())
            if (auto* h = dynamic_cast<H*>(c.get())) handlers.push_back(h);
    for (H* h : handlers) fn(*h);
}

}  // namespace

EventSystem::EventSystem(Scene& scene, Input& input) : scene_(scene), input_(input) {}

std::vector<Canvas*> EventSystem::Canvases() const {
    if (canvasStamp_ != scene_.HierarchyStamp()) {
        canvasStamp_ = scene_.HierarchyStamp();
        canvasesInTreeOrder_ = RootCanvasesInTreeOrder(scene_);
    }
    // The cached tree order stays unsorted; only this copy is put in drawing order.
    std::vector<Canvas*> canvases = canvasesInTreeOrder_;
    SortCanvases(canvases);  // their sorting orders may have changed
    return canvases;
}

SceneObject* EventSystem::Raycast(Vec2 screen) const {
    return RaycastIn(Canvases(), screen);
}

SceneObject* EventSystem::RaycastIn(const std::vector<Canvas*>& canvases, Vec2 screen) const {
    // Canvases are in drawing order, so going backwards tests the topmost first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* c = *it;
        const Vec2 p = c->ScreenToCanvas(screen);
        if (SceneObject* hit = HitIn(c->Owner(), c->RootSpace(), p)) return hit;
    }
    return nullptr;
}

bool EventSystem::IsPointerOverWidget(int pointerId) const {
    if (pointerId == kMousePointer) return IsPointerOverWidget(input_.MousePosition());
    const Touch* t = input_.FindTouch(pointerId);
    return t && IsPointerOverWidget(t->position);
}

void EventSystem::Press(int id, Vec2 pos) {
    // A second press with an id still held first cancels the old one, so its target gets a pointer
    // up but no click.
    if (pointers_.count(id)) Release(id, pos, true);
    PointerEventData& e = pointers_[id];
    e = PointerEventData{};
    e.pointerId = id;
    e.position = e.pressPosition = pos;
    SceneObject* hit = Raycast(pos);
    e.rawPointerPress = Ref<SceneObject>(hit);
    // A press on nothing stays recorded without targets, so later moves and the release of this id
    // do nothing.
    if (!hit) return;
    e.eligibleForClick = true;
    SceneObject* down = HandlerObject<PointerDownHandler>(hit);
    Execute<PointerDownHandler>(down, [&](PointerDownHandler& h) { h.OnPointerDown(e); });
    // Without a pointer-down handler the nearest click handler becomes the press target, which
    // Release compares for the click.
    e.pointerPress = Ref<SceneObject>(down ? down : HandlerObject<PointerClickHandler>(hit));
    SceneObject* drag = HandlerObject<DragHandler>(hit);
    e.pointerDrag = Ref<SceneObject>(drag);
    Execute<InitializePotentialDragHandler>(
        drag, [&](InitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
}

void EventSystem::Move(int id, Vec2 pos) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    PointerEventData& e = it->second;
    e.delta = pos - e.position;
    e.position = pos;
    SceneObject* drag = e.pointerDrag.Get();
    if (!drag) return;
    if (!e.dragging) {
        const bool far = Vec2::Distance(pos, e.pressPosition) >= dragThreshold;
        // Below the threshold a drag waits, unless a handler has turned useDragThreshold off; then
        // the first real movement starts it.
        if (!far && e.useDragThreshold) return;
        if (!far && e.delta == Vec2{}) return;
        // A drag taken by another object than the pressed one ends the press (a list scrolled
        // with a finger that went down on one of its buttons).
        SceneObject* press = e.pointerPress.Get();
        if (press && press != drag) {
            Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(e); });
            e.eligibleForClick = false;
            e.pointerPress = nullptr;
        }
        Execute<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(e); });
        e.dragging = true;
    }
    // OnDrag follows OnBeginDrag in the same move. A move without displacement, common when a
    // touch ends, sends none.
    if (e.delta != Vec2{}) Execute<DragHandler>(drag, [&](DragHandler& h) { h.OnDrag(e); });
}

void EventSystem::Release(int id, Vec2 pos, bool cancelled) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    // The data is copied and the entry erased before handlers run, so a handler that calls
    // CancelAll cannot release this pointer again.
    PointerEventData e = it->second;
    pointers_.erase(it);
    e.delta = pos - e.position;
    e.position = pos;
    SceneObject* press = e.pointerPress.Get();
    Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(e); });
    if (!cancelled && e.eligibleForClick && press) {
        // A click needs the release to lead to the very object that was pressed; sliding off it
        // before letting go gives only the pointer up.
        SceneObject* over = HandlerObject<PointerClickHandler>(Raycast(pos));
        if (over == press)
            Execute<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(e); });
    }
    // Also sent on cancellation, so a drag that began gets its end while its object exists.
    if (e.dragging) Execute<EndDragHandler>(e.pointerDrag.Get(), [&](EndDragHandler& h) { h.OnEndDrag(e); });
}

void EventSystem::CancelAll() {
    // Release erases from pointers_, so the ids and positions are gathered first.
    std::vector<std::pair<int, Vec2>> held;
    for (auto& [id, e] : pointers_) held.emplace_back(id, e.position);
    for (auto& [id, pos] : held) Release(id, pos, true);
}

void EventSystem::FrameBegin(float) {
    // Layout comes first so that hit tests use this frame's rectangles.
    layout_.Run(scene_, Canvases());
    // Iterates over a copy, so handlers that affect the input's touch list do not disturb the
    // loop.
    for (const Touch& t : std::vector<Touch>(input_.Touches())) {
        switch (t.phase) {
            case TouchPhase::Began:
                Press(t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
                Move(t.fingerId, t.position);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
                // Delivers the last movement before the release. If it starts a drag on another
                // object than the pressed one, the press ends there and no click follows.
                Move(t.fingerId, t.position);
                Release(t.fingerId, t.position, false);
                break;
            case TouchPhase::Canceled:
                Release(t.fingerId, t.position, true);
                break;
        }
    }
    // The held left mouse button is among the touches (finger kMouseFingerId), as pointer -1.
}

}  // namespace engine
