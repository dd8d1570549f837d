/*
 * Fills a cell's widgets from one backpack slot and passes taps to the derived cell's Clicked.
 * ReadFields loads the widget references, Bind sets the index and connects the button, and
 * OnUpdate redraws; a missing widget is skipped.
 */
#include "ui/SlotCell.h"

#include <string>

#include "engine/core/FieldReader.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void SlotCell::Bind(int index) {
    id = index;
    // A reference set by the layout wins; otherwise the button on the cell's own object is used.
    if (!clickButton) clickButton.Reset(Owner().GetComponent<engine::Button>());
    // A repeated call still updates the index above; only the listener is added once.
    if (clickAttached_) return;
    if (engine::Button* button = clickButton.Get()) {
        engine::Ref<SlotCell> self(this);
        button->onClick.AddListener([self] {
            if (SlotCell* cell = self.Get()) cell->Clicked();
        });
        clickAttached_ = true;
    }
}

void SlotCell::OnUpdate(const engine::Sprite& sprite, int count, bool isSelect) {
    if (engine::SceneObject* frame = selectGroup.Get()) frame->SetActive(isSelect);
    if (engine::Image* image = icon.Get()) {
        image->sprite = sprite;
        image->color = sprite ? engine::Color{1, 1, 1, 1} : engine::Color{1, 1, 1, 0};
    }
    if (engine::Text* label = countText.Get())
        label->text = count < 2 ? std::string() : std::to_string(count);
}

void SlotCell::ReadFields(SlotCell& c, engine::FieldReader& f) {
    f.ReadRef("clickButton", c.clickButton);
    f.ReadRef("selectGroup", c.selectGroup);
    f.ReadRef("icon", c.icon);
    f.ReadRef("countText", c.countText);
}
