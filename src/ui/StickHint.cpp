#include "ui/StickHint.h"

#include "engine/core/SceneObject.h"
#include "framework/GameLookup.h"
#include "player/JoystickRoot.h"
#include "player/services/InputService.h"
#include "save/UserDataServices.h"

void StickHint::FirstFrame() {
    inputService_ = &Game().Service<InputService>();
    const bool newPlayer = Game().Service<UserDataServices>().IsGuide();
    if (!newPlayer || inputService_->hasSteered) Owner().SetActive(false);
}

void StickHint::Tick(float) {
    const JoystickRoot* joystick = joystickRoot.Get();
    if (!joystick || !(joystick->touchDown || joystick->KeyboardSteering())) return;
    inputService_->hasSteered = true;
    Owner().SetActive(false);
}
