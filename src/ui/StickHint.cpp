#include "ui/StickHint.h"

#include "engine/core/SceneObject.h"
#include "framework/GameLanuncher.h"
#include "player/InputService.h"
#include "player/JoystickRoot.h"
#include "save/UserDataServices.h"

void StickHint::FirstFrame() {
    GameLanuncher* launcher = GameLanuncher::Ins;
    inputService_ = launcher ? launcher->GetService<InputService>() : nullptr;
    const UserDataServices* user = launcher ? launcher->GetService<UserDataServices>() : nullptr;
    const bool newPlayer = user && user->IsGuide();
    if (!newPlayer || (inputService_ && inputService_->hasSteered)) Owner().SetActive(false);
}

void StickHint::Tick(float) {
    const JoystickRoot* joystick = joystickRoot.Get();
    if (!joystick || !(joystick->touchDown || joystick->KeyboardSteering())) return;
    if (inputService_) inputService_->hasSteered = true;
    Owner().SetActive(false);
}
