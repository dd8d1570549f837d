#pragma once
// A button: a click (pointer down and up on it) calls every onClick listener while it is
// interactable. Every click of every button first calls the run's click cue (the game's button
// sound), so no window has to wire its own.
#include <functional>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public PointerClickHandler {
  public:
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& e) override;

    /// Called before the listeners of every click that counts; empty for none.
    static void SetClickCue(std::function<void()> cue);
};

}  // namespace engine
