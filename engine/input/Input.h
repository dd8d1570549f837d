#pragma once
// Touches, the mouse and the keys as one snapshot per frame.
//
// Platforms (the SDL window, the headless backend, the script driver) push raw events at any time;
// the snapshot the game reads is rebuilt once, at the start of each frame, from the events pushed
// since the last one. Positions are in screen pixels counted from the bottom-left corner.
// An event that would hide another in the same frame (a finger that goes down and up between two
// frames, a key pressed and released) is carried to the next frame, so every phase is seen once.
//
// A held left mouse button is also a touch, of finger `kMouseFingerId`: it begins when the button
// goes down, follows the mouse and ends when the button goes up, so the joystick and the widgets
// treat the mouse exactly as a finger. The button itself is still reported as a button.
#include <array>
#include <deque>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"

namespace engine {

/// The finger of the touch that a held left mouse button makes (the widgets' mouse pointer too).
inline constexpr int kMouseFingerId = -1;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;    ///< small, stable while the finger is down; the lowest free number
    Vec2 position;       ///< pixels from the bottom-left
    Vec2 deltaPosition;  ///< movement since the last frame
    TouchPhase phase = TouchPhase::Began;
};

/// The keys the game and the desktop front use.
// clang-format off
enum class Key {
    Left, Right, Up, Down, Escape, F11, Space, Enter, Tab, Backspace,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
};
// clang-format on
inline constexpr int kKeyCount = 46;

/// The name layouts and key hints use: "A" to "Z", "0" to "9", "Space", "Enter", "Escape", "Tab",
/// "Backspace", "Left", "Right", "Up", "Down", "F11".
const char* KeyName(Key k);
/// The key named `name` as KeyName writes it (letters in either case); false for none.
bool KeyFromName(std::string_view name, Key& out);

/// What the player touched last: the key hints show for a keyboard (and its mouse), not for touch.
enum class InputDevice { None, Touch, Mouse, Keyboard, Gamepad };

enum class MouseButton { Left, Right, Middle };
inline constexpr int kMouseButtonCount = 3;

class Input : public SceneSystem {
  public:
    // ---- read by the game (valid for the current frame) ----

    /// Fingers on the screen in the order they went down (newest last), including those that
    /// ended or were cancelled this frame.
    const std::vector<Touch>& Touches() const { return touches_; }
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    /// The touch of that finger, or nullptr.
    const Touch* FindTouch(int fingerId) const;

    Vec2 MousePosition() const { return mousePosition_; }
    /// The button went down this frame / is down / went up this frame.
    bool MouseDown(MouseButton b = MouseButton::Left) const { return mouse_[Index(b)].down; }
    bool MouseHeld(MouseButton b = MouseButton::Left) const { return mouse_[Index(b)].held; }
    bool MouseUp(MouseButton b = MouseButton::Left) const { return mouse_[Index(b)].up; }

    bool KeyDown(Key k) const { return keys_[Index(k)].down; }
    bool KeyHeld(Key k) const { return keys_[Index(k)].held; }
    bool KeyUp(Key k) const { return keys_[Index(k)].up; }
    /// Some key went down this frame.
    bool AnyKeyDown() const;

    /// A gamepad's left stick, each axis in [-1, 1], (0, 0) inside its dead zone or with no pad.
    Vec2 PadStick() const { return padStick_; }
    /// The device of the last event that did something (a press, a move, a touch).
    InputDevice LastDevice() const { return lastDevice_; }

    // ---- fed by the platforms and the script driver ----

    void PushTouchDown(int fingerId, Vec2 position);
    void PushTouchMove(int fingerId, Vec2 position);
    void PushTouchUp(int fingerId, Vec2 position);
    void PushTouchCancel(int fingerId);
    void PushMouseMove(Vec2 position);
    void PushMouseButton(MouseButton b, bool down);
    void PushKey(Key k, bool down);
    /// A gamepad button mapped to a key: like PushKey, but the gamepad is the device in use.
    void PushPadKey(Key k, bool down);
    void PushPadStick(Vec2 stick);
    /// Cancels every touch and releases every button and key (the window lost focus).
    void ReleaseAll();

    /// Builds this frame's snapshot from the pushed events. The scene calls it at the start of a
    /// frame (FrameBegin) when the input is one of its systems.
    void NewFrame();
    void FrameBegin(float) override { NewFrame(); }

  private:
    enum class Kind { TouchDown, TouchMove, TouchUp, TouchCancel, MouseMove, MouseButton, Key, PadStick };
    struct Event {
        Kind kind;
        int id = 0;  // finger, button or key
        Vec2 position;
        bool down = false;
        bool pad = false;  // a key event that comes from a gamepad
    };
    struct ButtonState {
        bool down = false, held = false, up = false;
    };
    static int Index(MouseButton b) { return static_cast<int>(b); }
    static int Index(Key k) { return static_cast<int>(k); }
    Touch* FindMutable(int fingerId);
    /// Applies one event; false when it must wait for the next frame.
    bool Apply(const Event& e);
    static bool ApplyButton(ButtonState& s, bool down);
    /// Begins or ends the touch of the held left mouse button.
    void MouseTouch(bool down);

    std::deque<Event> pending_;
    std::vector<Touch> touches_;
    Vec2 mousePosition_;
    std::array<ButtonState, kMouseButtonCount> mouse_{};
    std::array<ButtonState, kKeyCount> keys_{};
    Vec2 padStick_;
    InputDevice lastDevice_ = InputDevice::None;
};

}  // namespace engine
