/*
 * Passes a tap on the cell to the HUD, or drops it without one.
 */
#include "ui/UI_Control_Item.h"

#include "ui/UI_ControlMenu.h"

void UI_Control_Item::Init(int index, UI_ControlMenu* menu) {
    controlMenu.Reset(menu);
    Bind(index);
}

void UI_Control_Item::OnClick() {
    if (UI_ControlMenu* menu = controlMenu.Get()) menu->ItemOnClick(id);
}
