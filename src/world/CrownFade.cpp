/*
 * Moves the sprite's alpha a small step per LateTick toward a goal that PlayerBehind picks anew
 * each time, so a player who turns back mid-fade reverses it from the current alpha.
 */
#include "world/CrownFade.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "world/WorldPlayer.h"

void CrownFade::FirstFrame() {
    if (!spriteRenderer) spriteRenderer.Reset(Owner().GetComponent<engine::SpriteRenderer>());
}

bool CrownFade::PlayerBehind() const {
    const engine::SpriteRenderer* sprite = spriteRenderer.Get();
    const engine::SceneObject* player = WorldPlayer(GetScene());
    if (!sprite || !player || !player->ActiveInHierarchy()) return false;
    engine::Vec2 min, max;
    sprite->WorldBounds(min, max);
    const engine::Vec2 feet = player->transform().Position2D();
    const engine::Vec2 base = transform().Position2D();
    if (feet.y <= base.y) return false;  // in front: drawn over the picture anyway
    // The body box is centred on the feet in x and rises from them in y: feet at x 2 with width
    // 0.7 span 1.65 to 2.35.
    const bool overlapX = feet.x + bodySize.x * 0.5f > min.x && feet.x - bodySize.x * 0.5f < max.x;
    const bool overlapY = feet.y + bodySize.y > min.y && feet.y < max.y;
    return overlapX && overlapY;
}

void CrownFade::LateTick(float dt) {
    engine::SpriteRenderer* sprite = spriteRenderer.Get();
    if (!sprite) return;
    const float goal = PlayerBehind() ? fadedAlpha : 1.f;
    // With alpha 0.45, 0.2 seconds and a dt of 0.02, the step is 0.02 * 0.55 / 0.2 = 0.055, ten
    // steps for the whole fade. A fadeSeconds of 0 jumps at once.
    const float step = fadeSeconds > 0 ? dt * (1 - fadedAlpha) / fadeSeconds : 1.f;
    float& a = sprite->color.a;
    a = a < goal ? std::min(goal, a + step) : std::max(goal, a - step);
}
