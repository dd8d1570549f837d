#include "ui/UI_Control_Item.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UI_ControlMenu.h"

void UI_Control_Item::Init(int index, UI_ControlMenu* menu) {
    id = index;
    controlMenu.Reset(menu);
    if (!clickButton) clickButton.Reset(Owner().GetComponent<engine::Button>());
    // A reloaded HUD initialises fresh cells; a second Init of the same cell must not click twice.
    if (clickAttached_) return;
    if (engine::Button* button = clickButton.Get()) {
        engine::Ref<UI_Control_Item> self(this);
        button->onClick.AddListener([self] {
            if (UI_Control_Item* cell = self.Get()) cell->OnClick();
        });
        clickAttached_ = true;
    }
}

void UI_Control_Item::OnUpdate(const engine::Sprite& sprite, int count, bool isSelect) {
    if (engine::Image* image = icon.Get()) {
        image->sprite = sprite;
        image->color = sprite ? engine::Color{1, 1, 1, 1} : engine::Color{1, 1, 1, 0};
    }
    if (engine::Text* label = countText.Get())
        label->text = count < 2 ? std::string() : std::to_string(count);
    if (engine::SceneObject* frame = selectGroup.Get()) frame->SetActive(isSelect);
}

void UI_Control_Item::OnClick() {
    if (UI_ControlMenu* menu = controlMenu.Get()) menu->ItemOnClick(id);
}
