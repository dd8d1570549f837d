#include "ui/UI_PackItem.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UI_Packer.h"

void UI_PackItem::Init(int index, UI_Packer* uI_Packer) {
    id = index;
    packerMenu.Reset(uI_Packer);
    if (!clickButton) clickButton.Reset(Owner().GetComponent<engine::Button>());
    // A reloaded window initialises its cells again; one tap must still select once.
    if (clickAttached_) return;
    if (engine::Button* button = clickButton.Get()) {
        engine::Ref<UI_PackItem> self(this);
        button->onClick.AddListener([self] {
            UI_PackItem* cell = self.Get();
            UI_Packer* window = cell ? cell->packerMenu.Get() : nullptr;
            if (window) window->PackerItemOnClick(cell->id);
        });
        clickAttached_ = true;
    }
}

void UI_PackItem::OnUpdate(const engine::Sprite& sprite, int count, bool isSelect) {
    SetActiveSelectGroup(isSelect);
    if (engine::Image* image = icon.Get()) {
        image->sprite = sprite;
        image->color = sprite ? engine::Color{1, 1, 1, 1} : engine::Color{1, 1, 1, 0};
    }
    if (engine::Text* label = countText.Get())
        label->text = count < 2 ? std::string() : std::to_string(count);
}

void UI_PackItem::SetActiveSelectGroup(bool active) {
    if (engine::SceneObject* frame = selectGroup.Get()) frame->SetActive(active);
}

void UI_PackItem::SetMaskActive(bool active) {
    if (engine::SceneObject* cover = mask.Get()) cover->SetActive(active);
}
