#pragma once
// One crop slot of the crop choice window: a tap selects it, or, while it is locked, makes the
// window say so. The window decides what the slot shows (selected, planted, locked) and which
// crop it stands for.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace engine
class UI_BuildingFunction;

class UI_BuildingFunctionItem : public engine::Component {
  public:
    /// Stores its window and slot index and wires its button (once per widget).
    void Init(UI_BuildingFunction* window, int itemID);
    /// Shows the selection highlight, the planted mark and the lock cover exactly when asked.
    void OnUpdate(bool isSelect, bool isPlant, bool isLock);
    /// Locked: the window's ItemLockOnClick; otherwise selects this slot.
    void OnClick();
    /// The crop the slot stands for: its picture and its name.
    void SetCrop(const std::string& sprite, const std::string& name);

    int itemID = 0;
    // Editor values.
    engine::Ref<engine::Button> clickButton;
    engine::Ref<engine::SceneObject> selectGroup;
    engine::Ref<engine::SceneObject> plantTag;
    engine::Ref<engine::SceneObject> lockGroup;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> nameText;

    bool itemIsLock = false;
    engine::Ref<UI_BuildingFunction> window;

  private:
    bool wired_ = false;
};
