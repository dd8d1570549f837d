/*
 * Pointer clicks and key presses both end in Press, which runs one cue shared by all buttons and
 * then this button's listeners.
 */
#include "engine/ui/Button.h"

namespace engine {

namespace {
std::function<void()>& ClickCue() {
    static std::function<void()> cue;
    return cue;
}
}  // namespace

void Button::SetClickCue(std::function<void()> cue) {
    ClickCue() = std::move(cue);
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!IsInteractable()) return;
    // An empty std::function throws when called, so an unset cue is skipped.
    if (const auto& cue = ClickCue()) cue();
    onClick.Invoke();
}

}  // namespace engine
