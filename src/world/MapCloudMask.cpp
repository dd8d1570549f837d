/*
 * Fades a mask of clouds away: a timer of `hideTime` seconds hides the object while a tween of the
 * same length takes its pictures to zero alpha.
 */
#include "world/MapCloudMask.h"

#include "engine/core/Scene.h"

void MapCloudMask::CloudFade() {
    Owner().SetActive(true);
    if (engine::AnimStateMachine* sm = anim.Get()) sm->Play(kFadeState);
    StartAlphaFade();
    fadeDB.Dispose();
    fadeDB = GetScene().Timer(hideTime).Subscribe([this](const int64_t&) {
        fadeDB.Dispose();
        Owner().SetActive(false);
    });
}

void MapCloudMask::StartAlphaFade() {
    // The alphas are recorded just once, since a second fade would otherwise start from pictures
    // already at 0.
    if (!picturesTaken_) {
        for (engine::SpriteRenderer* sr : Owner().GetComponentsInChildren<engine::SpriteRenderer>(true))
            pictures_.push_back({engine::Ref<engine::SpriteRenderer>(sr), sr->color.a});
        picturesTaken_ = true;
    }
    if (alphaTween.IsPlaying()) alphaTween.Kill();
    alphaTween = engine::tween::Tweens(GetScene())
                     .Float(
                         1, 0, hideTime,
                         [this](float v) {
                             // A picture that began at 0.8 stands at 0.4 when `v` is 0.5.
                             for (Picture& p : pictures_)
                                 if (engine::SpriteRenderer* sr = p.renderer.Get()) sr->color.a = p.alpha * v;
                         },
                         &Owner())
                     .SetEase(engine::tween::Ease::Linear);
}

void MapCloudMask::Destroyed() {
    fadeDB.Dispose();
}
