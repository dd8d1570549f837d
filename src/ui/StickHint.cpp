/*
 * Decides anew each frame where the bubble stands. FirstFrame settles whether the lesson is needed
 * at all; from then on each Tick either ends it or calls KeepClearOfPointer, which puts the bubble
 * back at its layout place, compares it with the arrow in screen pixels, and then leaves it,
 * slides it or blanks it. SlideClear does the geometry alone, and away_ carries one frame's result
 * into the next decision.
 */
#include "ui/StickHint.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "framework/GameLookup.h"
#include "guide/GuideManager.h"
#include "player/JoystickRoot.h"
#include "player/services/InputService.h"
#include "save/UserDataServices.h"
#include "ui/PicturesOnScreen.h"

namespace {

/// Whether the two come closer than `gap` to each other.
bool Near(const engine::UiRect& a, const engine::UiRect& b, float gap) {
    // Each box must start before the other's end plus the gap, on both axes. For boxes level with
    // each other and a gap of 16, one ending at x = 100 is near one starting at 115 but not one
    // starting at 116.
    return a.x < b.x + b.width + gap && b.x < a.x + a.width + gap && a.y < b.y + b.height + gap &&
           b.y < a.y + a.height + gap;
}

}  // namespace

bool StickHint::SlideClear(const engine::UiRect& bubble, const engine::UiRect& arrow, float screenWidth,
                           float clearance, float& offset) {
    offset = 0;
    // For a bubble at x = 100, 200 wide, an arrow at 120, 40 wide, and a clearance of 16, right is
    // 76 and left is -196. The arrow's centre (140) is left of the bubble's (200), so 76 is tried
    // first.
    const float right = arrow.x + arrow.width + clearance - bubble.x;
    const float left = arrow.x - clearance - (bubble.x + bubble.width);
    auto fits = [&](float by) { return bubble.x + by >= 0 && bubble.x + bubble.width + by <= screenWidth; };
    const bool arrowOnTheLeft = arrow.x + arrow.width * 0.5f < bubble.x + bubble.width * 0.5f;
    const float order[2] = {arrowOnTheLeft ? right : left, arrowOnTheLeft ? left : right};
    for (float by : order)
        if (fits(by)) {
            offset = by;
            return true;
        }
    return false;
}

void StickHint::FirstFrame() {
    inputService_ = &Game().Service<InputService>();
    const bool newPlayer = Game().Service<UserDataServices>().IsGuide();
    if (!newPlayer || inputService_->hasSteered) {
        Owner().SetActive(false);
        return;
    }
    guide_.Reset(&Game().Manager<GuideManager>());
    KeepClearOfPointer();
}

void StickHint::Tick(float) {
    const JoystickRoot* joystick = joystickRoot.Get();
    if (joystick && (joystick->touchDown || joystick->KeyboardSteering())) {
        // Kept in the service, so that FirstFrame of a hint created later finds it and stays
        // hidden.
        if (inputService_) inputService_->hasSteered = true;
        Owner().SetActive(false);
        return;
    }
    KeepClearOfPointer();
}

void StickHint::KeepClearOfPointer() {
    auto* place = Owner().GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = place ? place->GetCanvas() : nullptr;
    if (!canvas) return;
    // Taken only once, because later the position may already contain a slide.
    if (!homeKnown_) {
        home_ = place->anchoredPosition;
        homeKnown_ = true;
    }
    // Measuring from home each frame keeps the slides from adding up.
    place->anchoredPosition = home_;
    engine::UiRect arrow, bubble;
    if (!PointerOnScreen(arrow) || !engine::ScreenRectOf(Owner(), bubble)) {
        away_ = false;
        Show(true);
        return;
    }
    // Screen pixels per layout unit of the bubble.
    const float perUnit = bubble.width / std::max(place->rect().width, 1e-3f);
    // A bubble 200 units wide that covers 300 pixels has 1.5 pixels per unit, so 16 units become
    // 24 pixels.
    const float clearance = kClearance * perUnit;
    // The arrow bobs: once away, the bubble stays away until half an arrow's height is spare too,
    // so that it does not come and go with each bob.
    if (!Near(bubble, arrow, away_ ? clearance + arrow.height * 0.5f : clearance)) {
        away_ = false;
        Show(true);
        return;
    }
    away_ = true;
    float offset = 0;
    if (!SlideClear(bubble, arrow, canvas->ScreenSize().x, clearance, offset)) {
        Show(false);
        return;
    }
    // The slide was worked out in pixels, the position is in layout units: at 1.5 pixels per unit,
    // 30 pixels are 20 units.
    place->anchoredPosition.x = home_.x + offset / perUnit;
    Show(true);
}

bool StickHint::PointerOnScreen(engine::UiRect& out) const {
    const GuideManager* guide = guide_.Get();
    const engine::SceneObject* pointer = guide ? guide->guideTransform.Get() : nullptr;
    if (!pointer || !pointer->ActiveInHierarchy()) return false;
    const engine::Camera* camera = engine::Camera::Main(GetScene());
    if (!camera) return false;
    if (!PicturesOnScreen(*pointer, *camera, out)) return false;
    const engine::Vec2 screen = camera->ScreenSize();
    // An arrow wholly off the screen counts as none; one that is partly visible still counts.
    return out.x < screen.x && out.x + out.width > 0 && out.y < screen.y && out.y + out.height > 0;
}

void StickHint::Show(bool on) {
    if (auto* picture = Owner().GetComponent<engine::Image>()) picture->SetEnabled(on);
    for (const auto& child : Owner().Children()) child->SetActive(on);
}
