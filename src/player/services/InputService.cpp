/*
 * Answers each question from the scene's Input module, fetched again on every call, so no touch
 * state is held here between frames. Every query checks the touch count first: at zero the mouse
 * supplies the answer, otherwise the touch list does. Without an Input module the answers are
 * false, zero or (0, 0). Positions leave in pixels unless the caller asks for the fix, which sends
 * them through ToCanvas.
 */
#include "player/services/InputService.h"

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "framework/GameLookup.h"

namespace {
constexpr int kMousePointer = -1;
}

engine::Scene* InputService::GetSceneOrNull() const {
    return &Game().Scene();
}

engine::Input* InputService::GetInput() const {
    engine::Scene* scene = GetSceneOrNull();
    return scene ? scene->GetModule<engine::Input>() : nullptr;
}

engine::EventSystem* InputService::GetEvents() const {
    engine::Scene* scene = GetSceneOrNull();
    return scene ? scene->GetModule<engine::EventSystem>() : nullptr;
}

bool InputService::IsTouchDown() const {
    const engine::Input* input = GetInput();
    if (!input) return false;
    const engine::EventSystem* events = GetEvents();
    // The mouse counts only while no finger is down, so a touch is never reported twice. Without
    // an event system nothing can cover the pointer, and the press counts.
    if (input->TouchCount() == 0)
        return input->MouseDown(engine::MouseButton::Left) &&
               !(events && events->IsPointerOverWidget(kMousePointer));
    const engine::Touch& newest = input->Touches().back();
    return newest.phase == engine::TouchPhase::Began &&
           !(events && events->IsPointerOverWidget(newest.position));
}

bool InputService::IsTouchUp(int fingerID) const {
    const engine::Input* input = GetInput();
    if (!input) return false;
    if (input->TouchCount() == 0) return input->MouseUp(engine::MouseButton::Left);
    // An unknown finger gives false. The mouse branch above ignores fingerID altogether.
    const engine::Touch* t = input->FindTouch(fingerID);
    return t && t->phase == engine::TouchPhase::Ended;
}

engine::Vec2 InputService::GetTouchPosition(bool isFix) const {
    const engine::Input* input = GetInput();
    if (!input) return {};
    const engine::Vec2 p =
        input->TouchCount() == 0 ? input->MousePosition() : input->Touches().back().position;
    return isFix ? ToCanvas(p) : p;
}

engine::Vec2 InputService::GetTouchPosition(int fingerID, bool isFix) const {
    const engine::Input* input = GetInput();
    if (!input) return {};
    engine::Vec2 p;
    if (input->TouchCount() == 0) {
        p = input->MousePosition();
    } else if (const engine::Touch* t = input->FindTouch(fingerID)) {
        p = t->position;
    } else {
        return {};
    }
    return isFix ? ToCanvas(p) : p;
}

int InputService::NewestFingerId() const {
    const engine::Input* input = GetInput();
    // A result of 0 is also what the mouse or an absent Input module gives, so TouchCount() is
    // needed to tell these cases apart.
    return input && input->TouchCount() > 0 ? input->Touches().back().fingerId : 0;
}

int InputService::TouchCount() const {
    const engine::Input* input = GetInput();
    return input ? input->TouchCount() : 0;
}

engine::Vec2 InputService::ToCanvas(engine::Vec2 screen) const {
    const engine::RectTransform* rect = canvasRect.Get();
    engine::Scene* scene = GetSceneOrNull();
    const engine::Screen* s = scene ? scene->GetModule<engine::Screen>() : nullptr;
    // The sizes are divisors below. When they or the canvas are not available the pixels come back
    // unscaled.
    if (!rect || !s || s->width <= 0 || s->height <= 0) return screen;
    const engine::Vec2 canvas = rect->rect().Size();
    // On a screen 1000 wide with a canvas 500 wide, x = 300 becomes 300 * (500 / 1000) = 150.
    return {screen.x * (canvas.x / static_cast<float>(s->width)),
            screen.y * (canvas.y / static_cast<float>(s->height))};
}
