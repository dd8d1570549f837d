#pragma once
// Clouds over a closed island. When the island opens they play "Cloud", fade their pictures out
// and hide `hideTime` seconds later.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/AnimStateMachine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/rx/Subscription.h"
#include "engine/tween/TweenManager.h"

class MapCloudMask : public engine::Component {
  public:
    static constexpr const char* kFadeState = "Cloud";

    /// Plays the fade and hides the mask `hideTime` seconds later.
    void CloudFade();

    // Editor values.
    int mapID = 0;
    engine::Ref<engine::AnimStateMachine> anim;
    float hideTime = 5;

    engine::rx::Subscription fadeDB;
    engine::tween::Tween alphaTween;

  protected:
    void Destroyed() override;

  private:
    /// A cloud picture and the alpha it had before its first fade.
    struct Picture {
        engine::Ref<engine::SpriteRenderer> renderer;
        float alpha = 1;
    };
    void StartAlphaFade();
    std::vector<Picture> pictures_;
    bool picturesTaken_ = false;
};
