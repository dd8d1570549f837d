#pragma once
// The part the backpack window's cells and the HUD's item bar cells share: a cell that shows one
// backpack slot (picture, count, selection frame) and reports a tap on its button. Each kind of
// cell says what a tap does.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class Button;
class FieldReader;
class Image;
class SceneObject;
class Text;
}  // namespace engine

class SlotCell : public engine::Component {
  public:
    /// The selection frame exactly when `isSelect`; the picture (none: a fully transparent icon);
    /// the count, shown from 2 up.
    void OnUpdate(const engine::Sprite& sprite, int count, bool isSelect);
    /// Reads the editor values every cell has.
    static void ReadFields(SlotCell& c, engine::FieldReader& f);

    int id = 0;
    engine::Ref<engine::Button> clickButton;
    engine::Ref<engine::SceneObject> selectGroup;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> countText;

  protected:
    /// Keeps the slot index and, once per cell, makes the button call Clicked(): a window or HUD
    /// that is loaded again initialises its cells again, and one tap must still count once.
    void Bind(int index);
    virtual void Clicked() = 0;

  private:
    bool clickAttached_ = false;
};
