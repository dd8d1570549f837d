/*
 * Keeps an on/off state and its graphic in step; clicks go through SetIsOn, which ignores an
 * unchanged value.
 */
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::Created() {
    Selectable::Created();
    RefreshGraphic();
}

void Toggle::RefreshGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    RefreshGraphic();
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    // State and graphic change first, so a listener calling IsOn() sees the new value.
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace engine
