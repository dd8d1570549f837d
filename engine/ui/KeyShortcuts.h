#pragma once
// Keyboard shortcuts for controls, as data: a button (or toggle) whose layout gives it a "key" is
// pressed (flipped) by that key, and shows the key on a small hint at its top-left corner while the keyboard
// (or its mouse) is the device in use; the hints hide as soon as a finger touches the screen.
//
// A key press goes to the one button that has the key, is shown and interactable, and is the
// topmost widget at its own centre (so a window's mask or a panel over it takes it out of reach);
// of several, the last drawn. That makes "Escape closes the top window or opens the settings" a
// matter of giving both close buttons and the settings button the key Escape.
// It runs at the start of each frame, after the widget events, as a system of the scene.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"

namespace engine {

class Canvas;
class Selectable;
class EventSystem;
class Input;

class KeyShortcuts : public SceneSystem {
  public:
    KeyShortcuts(Scene& scene, Input& input, EventSystem& events);

    /// The name of a button's hint, a child of the button (what the HUD keeps clear of it).
    static constexpr const char* kHintName = "KeyHint";

    /// The picture behind a hint's key name (a sliced plate); none draws a dark rectangle.
    std::string hintSprite;
    /// The nine-slice border of `hintSprite` (left, bottom, right, top).
    float hintBorder[4] = {16, 16, 16, 16};
    /// The plate's colour without a sprite, and the key name's colour.
    Color hintPlateColor{0.23f, 0.165f, 0.133f, 0.85f};
    Color hintTextColor{1, 0.965f, 0.898f, 1};

    /// Presses the button of each key that went down, and shows or hides the hints.
    void FrameBegin(float dt) override;

    /// The control a press of `key` would work now, or nullptr.
    Selectable* Target(int key) const;
    /// The text of a key's hint ("Esc" for Escape).
    static std::string HintText(int key);

  private:
    /// Shown, enabled controls that have keys, in drawing order (on `canvases`, the root
    /// canvases, unless hidden ones are included too).
    std::vector<Selectable*> KeyedControls(bool includeHidden, const std::vector<Canvas*>& canvases) const;
    bool Reachable(const Selectable& b, const std::vector<Canvas*>& canvases) const;
    void ShowHint(Selectable& b, bool show);
    void PlaceHint(Selectable& b, SceneObject& hint);

    Scene& scene_;
    Input& input_;
    EventSystem& events_;
    bool hintsShown_ = false;
};

}  // namespace engine
