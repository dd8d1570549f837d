#pragma once
// A button: a click (pointer down and up on it) calls every onClick listener while it is
// interactable.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public PointerClickHandler {
  public:
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
