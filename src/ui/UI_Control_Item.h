#pragma once
// One cell of the HUD's item bar: shows backpack slot `id` (its child index under the bar) and
// selects that slot when tapped.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace engine

class UI_ControlMenu;

class UI_Control_Item : public engine::Component {
  public:
    /// Keeps the slot index and the HUD and attaches the click (once per cell).
    void Init(int index, UI_ControlMenu* menu);
    /// The picture (none: a fully transparent icon), the count (shown from 2 up) and the frame.
    void OnUpdate(const engine::Sprite& sprite, int count, bool isSelect);
    /// The cell was tapped: the HUD selects slot `id`.
    void OnClick();

    int id = 0;
    engine::Ref<engine::Button> clickButton;
    engine::Ref<engine::SceneObject> selectGroup;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> countText;
    engine::Ref<UI_ControlMenu> controlMenu;

  private:
    bool clickAttached_ = false;
};
