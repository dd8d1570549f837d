/*
 * Links a backpack cell to its window: Init stores the window and binds the index, and a tap then
 * passes the cell's id back while that window exists.
 */
#include "ui/UI_PackItem.h"

#include "engine/core/SceneObject.h"
#include "ui/UI_Packer.h"

void UI_PackItem::Init(int index, UI_Packer* uI_Packer) {
    packerMenu.Reset(uI_Packer);
    Bind(index);
}

void UI_PackItem::Clicked() {
    if (UI_Packer* window = packerMenu.Get()) window->PackerItemOnClick(id);
}

void UI_PackItem::SetActiveSelectGroup(bool active) {
    if (engine::SceneObject* frame = selectGroup.Get()) frame->SetActive(active);
}

void UI_PackItem::SetMaskActive(bool active) {
    if (engine::SceneObject* cover = mask.Get()) cover->SetActive(active);
}
