#pragma once
// The base of controls (Button, Toggle, Slider): an interactable switch and the look of its
// target graphic (normal, pressed while a pointer holds it, disabled when not interactable).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
  public:
    bool interactable = true;
    /// The graphic that shows the state; none: the graphic on this object.
    Ref<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    /// Interactable, enabled and on an active object.
    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
    bool IsPressed() const { return pressed_ && IsInteractable(); }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

  protected:
    void Created() override;
    void Activated() override;
    void Deactivated() override;
    void LateTick(float dt) override;
    /// Puts the state colour on the target graphic.
    void RefreshLook();

  private:
    bool pressed_ = false;
};

}  // namespace engine
