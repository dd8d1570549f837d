#pragma once
// A fruit picture falling from a fruit tree's branch to the ground, then back to its pool.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenManager.h"

class Fruit : public engine::Component {
  public:
    /// Shows `sprite` and falls down to the height of `targetPos` over `moveDuration` seconds.
    void Init(const engine::Sprite& sprite, engine::Vec3 targetPos);

    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    float moveDistance = 2;
    float moveDuration = 1;
    engine::tween::Ease tweenEase = engine::tween::Ease::InQuad;
    engine::tween::Tween fallTween;
};
