#include "engine/input/Input.h"

#include <algorithm>
#include <set>

namespace engine {

const Touch* Input::FindTouch(int fingerId) const {
    for (const Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

Touch* Input::FindMutable(int fingerId) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            return &t;
    return nullptr;
}

void Input::PushTouchDown(int fingerId, Vec2 p) {
    pending_.push_back({Kind::TouchDown, fingerId, p});
}
void Input::PushTouchMove(int fingerId, Vec2 p) {
    pending_.push_back({Kind::TouchMove, fingerId, p});
}
void Input::PushTouchUp(int fingerId, Vec2 p) {
    pending_.push_back({Kind::TouchUp, fingerId, p});
}
void Input::PushTouchCancel(int fingerId) {
    pending_.push_back({Kind::TouchCancel, fingerId, {}});
}
void Input::PushMouseMove(Vec2 p) {
    pending_.push_back({Kind::MouseMove, 0, p});
}
void Input::PushMouseButton(MouseButton b, bool down) {
    pending_.push_back({Kind::MouseButton, Index(b), {}, down});
}
void Input::PushKey(Key k, bool down) {
    pending_.push_back({Kind::Key, Index(k), {}, down});
}

void Input::ReleaseAll() {
    std::set<int> fingers;
    for (const Touch& t : touches_)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) fingers.insert(t.fingerId);
    for (const Event& e : pending_)
        if (e.kind == Kind::TouchDown) fingers.insert(e.id);
    for (int f : fingers) PushTouchCancel(f);
    for (int b = 0; b < kMouseButtonCount; ++b) PushMouseButton(static_cast<MouseButton>(b), false);
    for (int k = 0; k < kKeyCount; ++k) PushKey(static_cast<Key>(k), false);
}

bool Input::ApplyButton(ButtonState& s, bool down) {
    if (down) {
        if (s.held) return true;  // a repeat
        if (s.up) return false;   // released this frame: press again next frame
        s.down = s.held = true;
        return true;
    }
    if (!s.held) return true;  // nothing to release
    if (s.down) return false;  // pressed this frame: the release shows next frame
    s.held = false;
    s.up = true;
    return true;
}

void Input::MouseTouch(bool down) {
    Touch* t = FindMutable(kMouseFingerId);
    if (down) {
        if (!t) touches_.push_back({kMouseFingerId, mousePosition_, {}, TouchPhase::Began});
        return;
    }
    // A touch cancelled on focus loss has nothing left to end.
    if (!t) return;
    t->deltaPosition += mousePosition_ - t->position;
    t->position = mousePosition_;
    t->phase = TouchPhase::Ended;
}

bool Input::Apply(const Event& e) {
    switch (e.kind) {
        case Kind::TouchDown: {
            if (FindMutable(e.id)) return true;  // already down: ignore the duplicate
            // The same finger lifted earlier this frame comes back next frame.
            if (FindTouch(e.id)) return false;
            touches_.push_back({e.id, e.position, {}, TouchPhase::Began});
            return true;
        }
        case Kind::TouchMove: {
            Touch* t = FindMutable(e.id);
            if (!t) return !FindTouch(e.id);  // after this frame's end: wait; unknown: drop
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
            return true;
        }
        case Kind::TouchUp:
        case Kind::TouchCancel: {
            Touch* t = FindMutable(e.id);
            if (!t) return !FindTouch(e.id);
            if (t->phase == TouchPhase::Began) return false;  // let the game see it begin first
            if (e.kind == Kind::TouchUp) {
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                t->phase = TouchPhase::Ended;
            } else {
                t->phase = TouchPhase::Canceled;
            }
            return true;
        }
        case Kind::MouseMove:
            mousePosition_ = e.position;
            if (Touch* t = FindMutable(kMouseFingerId)) {
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
            }
            return true;
        case Kind::MouseButton: {
            ButtonState& s = mouse_[e.id];
            const bool wasHeld = s.held;
            if (!ApplyButton(s, e.down)) return false;
            if (e.id == Index(MouseButton::Left) && wasHeld != s.held) MouseTouch(s.held);
            return true;
        }
        case Kind::Key:
            return ApplyButton(keys_[e.id], e.down);
    }
    return true;
}

void Input::NewFrame() {
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    for (auto& b : mouse_) b.down = b.up = false;
    for (auto& k : keys_) k.down = k.up = false;

    // Events of a finger, button or key keep their order: once one waits, the later ones wait too.
    std::deque<Event> waiting;
    std::set<std::pair<int, int>> blocked;  // (channel, id)
    auto channel = [](Kind k) {
        switch (k) {
            case Kind::TouchDown:
            case Kind::TouchMove:
            case Kind::TouchUp:
            case Kind::TouchCancel:
                return 0;
            case Kind::MouseMove:
                return 1;
            case Kind::MouseButton:
                return 2;
            case Kind::Key:
                return 3;
        }
        return 0;
    };
    std::deque<Event> events;
    events.swap(pending_);
    for (const Event& e : events) {
        auto key = std::make_pair(channel(e.kind), e.kind == Kind::MouseMove ? 0 : e.id);
        if (blocked.count(key) || !Apply(e)) {
            blocked.insert(key);
            waiting.push_back(e);
        }
    }
    // Events pushed while applying (none today) stay behind the waiting ones.
    for (const Event& e : pending_) waiting.push_back(e);
    pending_.swap(waiting);
}

}  // namespace engine
