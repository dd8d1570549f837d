/*
 * Queues raw events and turns them into one stable snapshot per frame. The Push methods only
 * append; NewFrame clears the last frame's edges, then hands the queue to Apply in order. An event
 * that would hide a phase the game has not yet seen is refused and kept for the next frame,
 * together with later events of the same finger, button or key. The left button also drives a
 * touch, so mouse and finger input share the touch list.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <set>
#include <string>

namespace engine {

// Also finds a touch that ended or was cancelled this frame, which Apply uses to tell a finger
// just lifted from an unknown one.
const Touch* Input::FindTouch(int fingerId) const {
    for (const Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

// Finds only a touch still in progress, so a finished one is never moved or ended again.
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
// Shares the key's state with the keyboard; the pad flag only affects which device is reported as
// last used.
void Input::PushPadKey(Key k, bool down) {
    pending_.push_back({Kind::Key, Index(k), {}, down, true});
}
void Input::PushPadStick(Vec2 stick) {
    pending_.push_back({Kind::PadStick, 0, stick});
}

bool Input::AnyKeyDown() const {
    for (const ButtonState& k : keys_)
        if (k.down) return true;
    return false;
}

namespace {
// clang-format off
constexpr const char* kKeyNames[kKeyCount] = {
    "Left", "Right", "Up", "Down", "Escape", "F11", "Space", "Enter", "Tab", "Backspace",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
};
// clang-format on
}  // namespace

const char* KeyName(Key k) {
    const int i = static_cast<int>(k);
    return i >= 0 && i < kKeyCount ? kKeyNames[i] : "";
}

// Only single letters are case-insensitive: "a" finds A, but "space" finds nothing. `out` is left
// untouched on failure.
bool KeyFromName(std::string_view name, Key& out) {
    std::string n(name);
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') n[0] = static_cast<char>(n[0] - 'a' + 'A');
    for (int i = 0; i < kKeyCount; ++i)
        if (n == kKeyNames[i]) {
            out = static_cast<Key>(i);
            return true;
        }
    return false;
}

// Releases go through the queue like other input, so the game sees them as normal phases in coming
// frames. Releasing a key that is not held has no effect.
void Input::ReleaseAll() {
    std::set<int> fingers;
    for (const Touch& t : touches_)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) fingers.insert(t.fingerId);
    // A finger whose press is still queued is not in the touch list yet, but it needs a cancel
    // too, or it would begin later and stay down.
    for (const Event& e : pending_)
        if (e.kind == Kind::TouchDown) fingers.insert(e.id);
    for (int f : fingers) PushTouchCancel(f);
    for (int b = 0; b < kMouseButtonCount; ++b) PushMouseButton(static_cast<MouseButton>(b), false);
    for (int k = 0; k < kKeyCount; ++k) PushKey(static_cast<Key>(k), false);
    pending_.push_back({Kind::PadStick, 0, {}});
}

// Returns false when the event must wait. A press and release pushed together give down and held
// in the first frame, then up in the second.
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
        // Begins at the last known mouse position. A touch already in progress is kept, so the
        // mouse finger has one live touch at a time.
        if (!t) touches_.push_back({kMouseFingerId, mousePosition_, {}, TouchPhase::Began});
        return;
    }
    // A touch cancelled on focus loss has nothing left to end.
    if (!t) return;
    t->deltaPosition += mousePosition_ - t->position;
    t->position = mousePosition_;
    t->phase = TouchPhase::Ended;
}

// True means the event is finished with, even if it was ignored; only false puts it back in the
// queue.
bool Input::Apply(const Event& e) {
    switch (e.kind) {
        case Kind::TouchDown: {
            if (FindMutable(e.id)) return true;  // already down: ignore the duplicate
            // The same finger lifted earlier this frame comes back next frame.
            if (FindTouch(e.id)) return false;
            touches_.push_back({e.id, e.position, {}, TouchPhase::Began});
            lastDevice_ = InputDevice::Touch;
            return true;
        }
        case Kind::TouchMove: {
            Touch* t = FindMutable(e.id);
            if (!t) return !FindTouch(e.id);  // after this frame's end: wait; unknown: drop
            // Several moves in a frame add up: from x 10 to 13 to 18 gives a delta of 8.
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            // A touch that began this frame keeps that phase while its position and delta still
            // follow the finger.
            if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
            return true;
        }
        case Kind::TouchUp:
        case Kind::TouchCancel: {
            Touch* t = FindMutable(e.id);
            // A touch that already finished this frame makes the event wait; with no such finger
            // it is dropped.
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
        case Kind::PadStick:
            padStick_ = e.position;
            // A centred stick updates the value without claiming to be the device in use.
            if (e.position != Vec2{}) lastDevice_ = InputDevice::Gamepad;
            return true;
        case Kind::MouseMove:
            if (e.position != mousePosition_) lastDevice_ = InputDevice::Mouse;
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
            // Compares the held state before and after, so a repeated press or a needless release
            // does not touch the mouse finger.
            if (e.id == Index(MouseButton::Left) && wasHeld != s.held) MouseTouch(s.held);
            if (e.down) lastDevice_ = InputDevice::Mouse;
            return true;
        }
        case Kind::Key:
            if (!ApplyButton(keys_[e.id], e.down)) return false;
            if (e.down) lastDevice_ = e.pad ? InputDevice::Gamepad : InputDevice::Keyboard;
            return true;
    }
    return true;
}

// The old snapshot must be tidied before events are applied, because Apply decides what must wait
// from the phases and edges set during this frame. Finished touches have been visible for a full
// frame by now and are removed; held buttons stay held.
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
    // The four touch kinds share a channel so that a finger's down, move and up block one another.
    // Different fingers do not, since the id is part of the key.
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
            case Kind::PadStick:
                return 4;
        }
        return 0;
    };
    std::deque<Event> events;
    // Takes the queue away first, so iterating is unaffected by anything pushed meanwhile.
    events.swap(pending_);
    for (const Event& e : events) {
        auto key = std::make_pair(channel(e.kind), e.kind == Kind::MouseMove ? 0 : e.id);
        // A blocked event is not even tried. For down, up, down of one finger, the up waits in the
        // first frame; trying the second down would drop it as a duplicate. Instead the touch
        // begins in frame one, ends in frame two and begins again in frame three.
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
