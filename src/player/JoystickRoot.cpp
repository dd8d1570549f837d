/*
 * Turns one finger, or the keys and gamepad stick while no finger holds on, into down, move and up
 * callbacks. Tick runs the touch pass before the key pass, so a grab silences the keys in the same
 * frame. touchDown marks a holding finger and keyHeld_ marks steering keys; a grab clears
 * keyHeld_, and the key pass does nothing while touchDown is set. Touches arrive in canvas units
 * but the base is placed by its anchored position, so two conversion helpers stand between them.
 */
#include "player/JoystickRoot.h"

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "framework/GameLookup.h"
#include "player/services/InputService.h"

namespace {

/// The parent's space and the anchor reference point of `rt` in it, so that the canvas point of
/// the pivot is origin + scale * (reference + anchoredPosition).
bool PivotFrame(const engine::RectTransform& rt, engine::UiSpace& parent, engine::Vec2& reference) {
    const engine::SceneObject* p = rt.Owner().Parent();
    if (!p || !engine::ComputeUiSpace(*p, parent)) return false;
    const engine::UiRect& r = parent.rect;
    // Anchors are fractions of the parent's rectangle: in a parent 400 wide at x = 0 with both x
    // anchors at 0.5, boxMin.x and boxMax.x are both 200. The pivot shifts the reference only when
    // the two anchors differ.
    const engine::Vec2 boxMin{r.x + r.width * rt.anchorMin.x, r.y + r.height * rt.anchorMin.y};
    const engine::Vec2 boxMax{r.x + r.width * rt.anchorMax.x, r.y + r.height * rt.anchorMax.y};
    reference = {engine::Lerp(boxMin.x, boxMax.x, rt.pivot.x), engine::Lerp(boxMin.y, boxMax.y, rt.pivot.y)};
    return true;
}

}  // namespace

void JoystickRoot::Init() {
    inputService = &Game().Service<InputService>();
    if (engine::RectTransform* base = joystick.Get()) {
        const float width = base->Size().x;
        joystickLength = width * 0.5f;
        // Must be read before ParkWhenHidden below, which overwrites anchoredPosition when isHide
        // is set; otherwise the parking place would become the start position.
        joystickStartPosition = base->anchoredPosition;
        joystickHidePosition = {-width, 0};
    }
    ParkWhenHidden();
    enable = true;
}

void JoystickRoot::Enable(bool value) {
    enable = value;
    if (!value) {
        // touchDown is left alone, so a finger that is still down goes on sending moves, without a
        // new down, once tracking is switched on again.
        keyHeld_ = false;
        isWorking = false;
        ExecuteUpEvent();
    }
}

void JoystickRoot::ExecuteDownEvent(engine::Vec2 position) {
    isWorking = true;
    if (touchDownEvent) touchDownEvent(position);
}

void JoystickRoot::ExecuteMoveEvent(engine::Vec2 direction) {
    isWorking = true;
    if (touchMoveEvent) touchMoveEvent(direction);
}

void JoystickRoot::ExecuteUpEvent() {
    isWorking = false;
    if (touchUpEvent) touchUpEvent();
}

void JoystickRoot::ReSetJoystick() {
    // The flags are cleared before the callback, so whatever it runs already sees the joystick as
    // released. Up is sent even when nothing was held.
    touchDown = false;
    isWorking = false;
    ExecuteUpEvent();
    ParkWhenHidden();
    SetKnob({0, 0});
}

void JoystickRoot::Tick(float) {
    if (!enable || !inputService) return;
    CheckInput();
    if (enable) CheckKeys();  // a callback may have switched the joystick off
}

void JoystickRoot::CheckInput() {
    InputService& input = *inputService;
    // Grab: a touch that begins inside the control area.
    if (input.IsTouchDown() && !touchDown) {
        const engine::Vec2 p = input.GetTouchPosition(true);
        const engine::RectTransform* area = controlRect.Get();
        if (area && area->CanvasRect().Contains(p)) {
            // A fixed joystick measures from its start position, so a touch off the centre gives a
            // direction at once. Otherwise the base comes to the finger and the first offset is
            // about zero.
            touchDownPosition = isFixed ? BaseAnchoredToCanvas(joystickStartPosition) : p;
            touchFingerId = input.NewestFingerId();
            touchDown = true;
            keyHeld_ = false;  // the finger takes over from the keys
            ExecuteDownEvent(touchDownPosition);
            SetBase(CanvasToBaseAnchored(touchDownPosition));
        }
    }
    // Release: the holding finger was lifted.
    if (input.IsTouchUp(touchFingerId)) {
        // touchFingerId keeps its last value after a release, so an up for that finger can arrive
        // with no hold to end.
        if (!touchDown) return;
        touchDown = false;
        isWorking = false;
        ExecuteUpEvent();
        ParkWhenHidden();
        SetKnob({0, 0});
    }
    // Drag.
    if (touchDown) {
        touchPosition = input.GetTouchPosition(touchFingerId, true);
        const engine::Vec2 offset = touchPosition - touchDownPosition;
        const float length = offset.Length();
        // The knob stops at the rim: with joystickLength 150, an offset of (300, 0) is scaled by
        // 150 / 300 to (150, 0), while (30, 40), of length 50, is used as it is.
        SetKnob(length > joystickLength && length > 0 ? offset * (joystickLength / length) : offset);
        ExecuteMoveEvent(offset.Normalized());
        // No finger left (a cancelled touch, or the mouse): let go.
        if (input.TouchCount() == 0) ReSetJoystick();
    }
}

bool JoystickRoot::Covered() const {
    const engine::EventSystem* events = GetScene().GetModule<engine::EventSystem>();
    const engine::RectTransform* base = joystick.Get();
    const engine::Canvas* canvas = base ? base->GetCanvas() : nullptr;
    // Without an event system or a canvas nothing can be tested, and the keys are allowed to
    // steer.
    if (!events || !canvas) return false;
    // Tests the start position and not the base's present one, which may be the parking place.
    return events->IsPointerOverWidget(canvas->CanvasToScreen(BaseAnchoredToCanvas(joystickStartPosition)));
}

void JoystickRoot::CheckKeys() {
    if (!keyboardSteering || touchDown) return;
    const engine::Input* in = GetScene().GetModule<engine::Input>();
    if (!in) return;
    using engine::Key;
    const bool right = in->KeyHeld(Key::Right) || in->KeyHeld(Key::D);
    const bool left = in->KeyHeld(Key::Left) || in->KeyHeld(Key::A);
    const bool up = in->KeyHeld(Key::Up) || in->KeyHeld(Key::W);
    const bool down = in->KeyHeld(Key::Down) || in->KeyHeld(Key::S);
    const engine::Vec2 stick = in->PadStick();
    // The keys steer only where a finger could: not while something that catches touches (the
    // advert overlay, a window's shade) covers the joystick.
    const bool steer = (right || left || up || down || stick != engine::Vec2{}) && !Covered();
    if (steer) {
        // A gamepad's stick steers in any direction; the keys (and the D-pad) in eight.
        const engine::Vec2 dir = stick != engine::Vec2{}
                                     ? stick.Normalized()
                                     : engine::Vec2{(right ? 1.f : 0.f) - (left ? 1.f : 0.f),
                                                    (up ? 1.f : 0.f) - (down ? 1.f : 0.f)}
                                           .Normalized();
        if (!keyHeld_) {
            keyHeld_ = true;
            // The base may be parked, so it is put back before down is sent; the first move
            // follows in the same frame.
            SetBase(joystickStartPosition);
            ExecuteDownEvent(BaseAnchoredToCanvas(joystickStartPosition));
        }
        // With joystickLength 150, right and up together give a direction of about (0.71, 0.71)
        // and a knob at about (106, 106), as far from the centre as with one key.
        SetKnob(dir * joystickLength);
        ExecuteMoveEvent(dir);
    } else if (keyHeld_) {
        // Cleared so that the release happens once: later frames take neither branch until
        // something steers again.
        keyHeld_ = false;
        ExecuteUpEvent();
        ParkWhenHidden();
        SetKnob({0, 0});
    }
}

engine::Vec2 JoystickRoot::BaseAnchoredToCanvas(engine::Vec2 anchored) const {
    const engine::RectTransform* base = joystick.Get();
    engine::UiSpace parent;
    engine::Vec2 reference;
    if (!base || !PivotFrame(*base, parent, reference)) return anchored;
    // For one axis with origin 100, scale 2 and reference 50, an anchored 10 becomes 100 + 2 * 60
    // = 220; CanvasToBaseAnchored undoes it as (220 - 100) / 2 - 50 = 10.
    const engine::Vec2 local = reference + anchored;
    return {parent.origin.x + parent.scale.x * local.x, parent.origin.y + parent.scale.y * local.y};
}

engine::Vec2 JoystickRoot::CanvasToBaseAnchored(engine::Vec2 canvas) const {
    const engine::RectTransform* base = joystick.Get();
    engine::UiSpace parent;
    engine::Vec2 reference;
    if (!base || !PivotFrame(*base, parent, reference) || parent.scale.x == 0 || parent.scale.y == 0)
        return canvas;
    return engine::Vec2{(canvas.x - parent.origin.x) / parent.scale.x,
                        (canvas.y - parent.origin.y) / parent.scale.y} -
           reference;
}

void JoystickRoot::SetBase(engine::Vec2 anchored) {
    if (engine::RectTransform* base = joystick.Get()) base->anchoredPosition = anchored;
}

void JoystickRoot::SetKnob(engine::Vec2 offset) {
    if (engine::RectTransform* rod = joystickRod.Get()) rod->anchoredPosition = offset;
}

void JoystickRoot::ParkWhenHidden() {
    if (isHide) SetBase(joystickHidePosition);
}
