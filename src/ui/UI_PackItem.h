#pragma once
// One cell of the backpack window: shows backpack slot `id` (its index among the window's cells)
// and tells the window when it is tapped.
#include "engine/core/Ref.h"
#include "ui/SlotCell.h"

namespace engine {
class SceneObject;
}  // namespace engine

class UI_Packer;

class UI_PackItem : public SlotCell {
  public:
    /// Keeps the index and the window and makes the cell's button call PackerItemOnClick(id).
    void Init(int index, UI_Packer* uI_Packer);
    void SetActiveSelectGroup(bool active);
    /// The lock cover of a cell beyond the backpack's slots.
    void SetMaskActive(bool active);

    engine::Ref<engine::SceneObject> mask;
    engine::Ref<UI_Packer> packerMenu;

  protected:
    void Clicked() override;
};
