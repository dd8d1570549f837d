/*
 * Passes taps on a slot to its window and shows the states the window sends back; the lock state
 * from the last OnUpdate decides what a tap does.
 */
#include "ui/UI_BuildingFunctionItem.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UI_BuildingFunction.h"

namespace {
void Show(const engine::Ref<engine::SceneObject>& o, bool on) {
    if (engine::SceneObject* object = o.Get()) object->SetActive(on);
}
}  // namespace

void UI_BuildingFunctionItem::Init(UI_BuildingFunction* menu, int id) {
    window.Reset(menu);
    itemID = id;
    // Init may run again on the same widget; a second listener would handle each tap twice.
    if (!wired_) {
        wired_ = true;
        if (engine::Button* b = clickButton.Get()) b->onClick.AddListener([this] { OnClick(); });
    }
}

void UI_BuildingFunctionItem::OnUpdate(bool isSelect, bool isPlant, bool isLock) {
    itemIsLock = isLock;
    Show(selectGroup, isSelect);
    Show(plantTag, isPlant);
    Show(lockGroup, isLock);
}

void UI_BuildingFunctionItem::OnClick() {
    UI_BuildingFunction* menu = window.Get();
    if (!menu) return;
    if (itemIsLock) {
        menu->ItemLockOnClick();
        return;
    }
    // UpdateItem redraws the whole row, so the former selection loses its highlight.
    menu->selectItemID = itemID;
    menu->UpdateItem();
}

void UI_BuildingFunctionItem::SetCrop(const std::string& sprite, const std::string& name) {
    if (engine::Image* picture = icon.Get()) {
        picture->sprite = engine::Sprite(sprite);
        // Without a picture the icon turns fully transparent, which leaves the slot blank.
        picture->color.a = sprite.empty() ? 0.f : 1.f;
    }
    if (engine::Text* label = nameText.Get()) label->text = name;
}
