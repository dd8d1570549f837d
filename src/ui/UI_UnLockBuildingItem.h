#pragma once
// One cost line of the building unlock window. Lines are positional: line i stands for resource
// type i (0 gold, 1 wood, 2 stone), so the layout orders them that way and sets their icons and
// labels. The window fills the "held/asked" text; the line shows the tick and its met or unmet
// background.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine

class UI_UnLockBuildingItem : public engine::Component {
  public:
    /// `cost` is the rich text of the line ("<color=#01FF01>800</color>/500"); `isUnlock`, whether
    /// the player holds enough, shows the tick.
    void OnUpdate(const std::string& cost, bool isUnlock);

    // Editor values.
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> desText;
    engine::Ref<engine::Text> costText;
    engine::Ref<engine::SceneObject> unlockTag;
    /// The line's background: `goodSprite` while the cost is met, `badSprite` while it is not.
    engine::Ref<engine::Image> lineImage;
    std::string goodSprite = "ui/Win_CostLine_Good";
    std::string badSprite = "ui/Win_CostLine_Bad";
};
