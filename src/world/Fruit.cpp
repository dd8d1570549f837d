/*
 * Drops a fruit picture straight down with a tween and deactivates it on landing.
 */
#include "world/Fruit.h"

#include <cmath>

#include "engine/core/Scene.h"

void Fruit::Init(const engine::Sprite& sprite, engine::Vec3 targetPos) {
    if (engine::SpriteRenderer* sr = spriteRenderer.Get()) sr->sprite = sprite;
    const engine::Vec3 here = transform().Position();
    // The absolute difference makes the fall go downward even for a higher target: from y 3,
    // targets at 1 and 5 both end at 1.
    moveDistance = std::fabs(here.y - targetPos.y);
    if (fallTween.IsPlaying()) fallTween.Kill();
    fallTween = engine::tween::Tweens(GetScene())
                    .MoveY(Owner(), here.y - moveDistance, moveDuration)
                    .SetEase(tweenEase)
                    .OnComplete([this] {
                        fallTween.Kill();
                        Owner().SetActive(false);
                    });
}
