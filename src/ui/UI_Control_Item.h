#pragma once
// One cell of the HUD's item bar: shows backpack slot `id` (its child index under the bar) and
// selects that slot when tapped.
#include "engine/core/Ref.h"
#include "ui/SlotCell.h"

class UI_ControlMenu;

class UI_Control_Item : public SlotCell {
  public:
    /// Keeps the slot index and the HUD and attaches the click (once per cell).
    void Init(int index, UI_ControlMenu* menu);
    /// The cell was tapped: the HUD selects slot `id`.
    void OnClick();

    engine::Ref<UI_ControlMenu> controlMenu;

  protected:
    void Clicked() override { OnClick(); }
};
