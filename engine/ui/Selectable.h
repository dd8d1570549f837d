#pragma once
// The base of controls (Button, Toggle, Slider): an interactable switch and the look of its
// target graphic (normal, pressed while a pointer holds it, disabled when not interactable).
// `keys` (a layout's "key" field) work it from the keyboard through KeyShortcuts.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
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
    /// The keys that work it; the first one is shown on its key hint.
    std::vector<Key> keys;

    /// Interactable, enabled and on an active object.
    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
    bool IsPressed() const { return pressed_ && IsInteractable(); }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    /// What a press of one of its keys does (a button's click, a toggle's flip); nothing here.
    virtual void PressByKey() {}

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
