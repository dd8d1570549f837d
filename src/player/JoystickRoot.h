#pragma once
// The on-screen joystick of the main HUD. A touch that begins inside `controlRect` (and over no
// control) grabs it; that finger alone drags the knob, and the move callback gets the direction
// from the centre as a unit vector (no dead zone, no speed scaling: the knob's displacement is
// only visual). Lifting that finger, losing every touch, or ReSetJoystick releases it.
//
// Keyboard steering (desktop): while no finger holds the joystick, the arrow keys and WASD steer
// through the same callbacks: down when the first key goes down (at the joystick's centre), move
// every frame with the unit direction of the held keys (zero when they cancel out), up when the
// last one is released. The knob shows the direction. Switched with `keyboardSteering`. Like a
// finger, the keys do not steer while a widget that catches touches covers the joystick (the
// advert overlay, a window's shade); covered while held, they let go. A gamepad's
// left stick steers the same way, in any direction (its D-pad arrives as the arrow keys).
//
// Layout: `joystick` (the base) and its child `joystickRod` (the knob) are rectangles; the base's
// pivot is its centre. Their graphics, and `controlRect`'s, must not catch pointers
// (raycastTarget false), or no touch would ever begin "outside every control".
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/CallBack.h"

namespace engine {
class RectTransform;
}

class InputService;

class JoystickRoot : public engine::Component {
  public:
    /// Called by the HUD after it has installed the callbacks: takes the service, the length and
    /// the start and parking positions, parks the base when `isHide`, and switches on.
    void Init();

    bool Enable() const { return enable; }
    /// Switches on or off; off emits up at once (the player stops) and pauses tracking.
    void Enable(bool value);

    void SetMoveEvent(CallBack<engine::Vec2> cb) { touchMoveEvent = std::move(cb); }
    void SetDownEvent(CallBack<engine::Vec2> cb) { touchDownEvent = std::move(cb); }
    void SetUpEvent(CallBack<> cb) { touchUpEvent = std::move(cb); }

    void ExecuteDownEvent(engine::Vec2 position);
    void ExecuteMoveEvent(engine::Vec2 direction);
    void ExecuteUpEvent();

    /// Releases the joystick: up, base parked when hidden, knob back to the centre.
    void ReSetJoystick();
    /// One frame of touch tracking.
    void CheckInput();
    /// One frame of keyboard steering (skipped while a finger holds the joystick).
    void CheckKeys();

    bool enable = true;
    engine::Ref<engine::RectTransform> controlRect;
    engine::Ref<engine::RectTransform> joystick;
    engine::Ref<engine::RectTransform> joystickRod;
    bool isFixed = true;
    bool isHide = false;
    bool isWorking = false;
    InputService* inputService = nullptr;
    float joystickLength = 0;
    bool touchDown = false;
    int touchFingerId = 0;
    engine::Vec2 touchDownPosition;
    engine::Vec2 touchPosition;
    engine::Vec2 joystickHidePosition;
    engine::Vec2 joystickStartPosition;
    CallBack<engine::Vec2> touchMoveEvent;
    CallBack<engine::Vec2> touchDownEvent;
    CallBack<> touchUpEvent;

    /// Arrow keys and WASD steer too (editor; on by default).
    bool keyboardSteering = true;
    /// Keys are steering right now.
    bool KeyboardSteering() const { return keyHeld_; }

  protected:
    void Tick(float dt) override;

  private:
    /// A widget that catches touches lies over the joystick's centre, so no finger could grab it.
    bool Covered() const;
    /// Where an anchored position of the base lies on the canvas (canvas units), and back.
    engine::Vec2 BaseAnchoredToCanvas(engine::Vec2 anchored) const;
    engine::Vec2 CanvasToBaseAnchored(engine::Vec2 canvas) const;
    void SetBase(engine::Vec2 anchored);
    void SetKnob(engine::Vec2 offset);
    void ParkWhenHidden();

    bool keyHeld_ = false;
};
