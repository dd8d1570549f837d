#pragma once
// One crop sprite of a farm plot.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SpriteRenderer;
class SortingGroup;
struct Sprite;
}  // namespace engine

class FarmItem : public engine::Component {
  public:
    /// Shows `sprite` (an empty one hides the crop) at sorting order `layer`.
    void OnGrowth(const engine::Sprite& sprite, int layer);

    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::SortingGroup> sortingGroup;

  protected:
    /// Unset references mean the renderer and group on the crop sprite's own object.
    void Created() override;
};
