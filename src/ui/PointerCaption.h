#pragma once
// The HUD side of the world's pointers (the tutorial's, and the next-goal line's arrow): a caption
// saying what to do there, kept beside the arrow and never under it; and, while the pointed-at
// place lies off the screen, an arrow at the screen's edge toward it with the caption on its inner
// side. A tutorial step without a target shows nothing (its pointer stays parked, far away).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine
class GuideManager;
class NextGoalLine;

class PointerCaption : public engine::Component {
  public:
    /// Screen pixels kept between the edge arrow and the screen's border.
    static constexpr float kEdgeMargin = 12;
    /// Layout units between an arrow and its caption.
    static constexpr float kGap = 10;

    // Editor references.
    engine::Ref<engine::Image> edgeArrow;      ///< the arrow at the screen's edge
    engine::Ref<engine::SceneObject> caption;  ///< the caption's plate
    engine::Ref<engine::Text> captionText;
    engine::Ref<NextGoalLine> nextGoalLine;

    enum class Edge { None, Left, Right, Bottom, Top };
    /// Where an arrow `arrowSize` pixels big stands at the edge of a `screen` for a target at
    /// `target` (pixels from the bottom-left): on the line from the screen's centre toward the
    /// target, `margin` inside the border; `Edge::None` when the target is on the screen.
    static Edge EdgePlace(engine::Vec2 target, engine::Vec2 screen, engine::Vec2 arrowSize, float margin,
                          engine::Vec2& centre);

  protected:
    void FirstFrame() override;
    void LateTick(float dt) override;

  private:
    /// The pointer that shows now and its caption's text; false when none does.
    bool ActivePointer(const engine::SceneObject*& pointer, std::string& text) const;
    void Show(bool arrow, bool label);

    engine::Ref<GuideManager> guide_;
};
