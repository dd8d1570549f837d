#pragma once
// Makes a tall sprite (a tree's crown) see-through while the player stands behind it: when the
// player's body (`bodySize` above its feet) overlaps the sprite's picture and the player's feet
// are north of the sprite's base, the sprite fades to `fadedAlpha`; otherwise it comes back. The
// fade takes `fadeSeconds`, so walking past a tree does not flicker.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine

class CrownFade : public engine::Component {
  public:
    /// The faded picture (editor; the object's own sprite when not set).
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    float fadedAlpha = 0.45f;
    float fadeSeconds = 0.2f;
    /// The player's body, from its feet: width and height in world units.
    engine::Vec2 bodySize{0.7f, 1.2f};

    /// The player is behind the picture now.
    bool PlayerBehind() const;

  protected:
    void FirstFrame() override;
    void LateTick(float dt) override;
};
