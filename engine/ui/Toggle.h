#pragma once
// An on/off switch: a click flips it; its `graphic` (the check mark) shows while it is on.
// Changing the value, by a click or by SetIsOn, calls the onValueChanged listeners; setting the
// value it already has calls nothing.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Toggle : public Selectable, public PointerClickHandler {
  public:
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& e) override;
    /// Its key flips it, as a click does.
    void PressByKey() override {
        if (IsInteractable()) SetIsOn(!isOn_);
    }

  protected:
    void Created() override;

  private:
    void RefreshGraphic();
    bool isOn_ = true;
};

}  // namespace engine
