#pragma once
// One cell of the backpack window: shows backpack slot `id` (its index among the window's cells)
// and tells the window when it is tapped.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace engine

class UI_Packer;

class UI_PackItem : public engine::Component {
  public:
    /// Keeps the index and the window and makes the cell's button call PackerItemOnClick(id).
    void Init(int index, UI_Packer* uI_Packer);
    /// The selection frame exactly when `isSelect`; the picture (none: a fully transparent icon);
    /// the count, shown from 2 up.
    void OnUpdate(const engine::Sprite& sprite, int count, bool isSelect);
    void SetActiveSelectGroup(bool active);
    /// The lock cover of a cell beyond the backpack's slots.
    void SetMaskActive(bool active);

    int id = 0;
    engine::Ref<engine::SceneObject> mask;
    engine::Ref<engine::Button> clickButton;
    engine::Ref<engine::SceneObject> selectGroup;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> countText;
    engine::Ref<UI_Packer> packerMenu;

  private:
    bool clickAttached_ = false;
};
