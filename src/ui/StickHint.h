#pragma once
// The HUD's first lesson: a bubble over the joystick that tells a new player how to walk (drag
// the stick with a finger or the mouse, or hold WASD or the arrow keys). It shows while the
// tutorial runs and hides for good the first time the player steers, in any of those ways.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class InputService;
class JoystickRoot;

class StickHint : public engine::Component {
  public:
    /// The joystick whose steering ends the lesson (editor).
    engine::Ref<JoystickRoot> joystickRoot;

  protected:
    /// Hides the bubble when the tutorial is over or the player has already steered.
    void FirstFrame() override;
    /// Hides it for good once the joystick is held.
    void Tick(float dt) override;

  private:
    InputService* inputService_ = nullptr;
};
