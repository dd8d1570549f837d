/*
 * Keeps a control's pressed flag and turns it, with the interactable switch, into a tint on the
 * target graphic, disabled winning over pressed.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"

namespace engine {

void Selectable::Created() {
    if (!targetGraphic) targetGraphic = Ref<Graphic>(Owner().GetComponent<Graphic>());
    RefreshLook();
}

void Selectable::Activated() {
    RefreshLook();
}

void Selectable::Deactivated() {
    pressed_ = false;
    RefreshLook();
}

void Selectable::LateTick(float) {
    // `interactable` and the colours are public fields that can change without a call, so the tint
    // is set again on each tick.
    RefreshLook();
}

void Selectable::RefreshLook() {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    if (!interactable)
        g->stateTint = disabledColor;
    else if (pressed_)
        g->stateTint = pressedColor;
    else
        g->stateTint = normalColor;
}

void Selectable::OnPointerDown(PointerEventData&) {
    pressed_ = true;
    RefreshLook();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    RefreshLook();
}

}  // namespace engine
