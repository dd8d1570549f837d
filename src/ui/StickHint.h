#pragma once
// The HUD's first lesson: a bubble over the joystick that tells a new player how to walk (drag
// the stick with a finger or the mouse, or hold WASD or the arrow keys). It shows while the
// tutorial runs and hides for good the first time the player steers, in any of those ways.
// It never covers the tutorial's pointer: where the pointer's arrow would lie under it (the first
// farm plot can lie just above the joystick), it slides sideways, away from the arrow and just far
// enough to clear it, staying on the screen; with no room on either side it yields (shows nothing)
// until the arrow moves away.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

class GuideManager;
class InputService;
class JoystickRoot;

class StickHint : public engine::Component {
  public:
    /// The joystick whose steering ends the lesson (editor).
    engine::Ref<JoystickRoot> joystickRoot;

    /// Layout units kept clear between the bubble and the arrow.
    static constexpr float kClearance = 16;

    /// How far (screen pixels) a bubble at `bubble` moves sideways to stand `clearance` pixels
    /// beside an arrow at `arrow` on a screen `screenWidth` wide: to the side away from the arrow
    /// first, else to the other side; false when neither keeps it on the screen.
    static bool SlideClear(const engine::UiRect& bubble, const engine::UiRect& arrow, float screenWidth,
                           float clearance, float& offset);

  protected:
    /// Hides the bubble when the tutorial is over or the player has already steered.
    void FirstFrame() override;
    /// Hides it for good once the joystick is held; else keeps it clear of the pointer.
    void Tick(float dt) override;

  private:
    void KeepClearOfPointer();
    /// The pointer's arrow on the screen (pixels from the bottom-left); false when it shows none.
    bool PointerOnScreen(engine::UiRect& out) const;
    /// Shows or hides the bubble's picture and text while it keeps ticking.
    void Show(bool on);

    InputService* inputService_ = nullptr;
    engine::Ref<GuideManager> guide_;
    engine::Vec2 home_;  // the layout's place
    bool homeKnown_ = false;
    bool away_ = false;  // slid or yielded: home again only once the arrow is well clear of it
};
