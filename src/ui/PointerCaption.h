#pragma once
// The HUD side of the world's pointers (the tutorial's, and the next-goal line's arrow): a caption
// saying what to do there, kept beside the arrow and never under it; and, while the pointed-at
// place lies off the screen, an arrow at the screen's edge toward it with the caption on its inner
// side. The caption takes the side of its arrow that is free of the HUD's buttons and keycaps
// (CaptionPlace), stays wholly on the screen, and its plate is as wide as its text at the chosen
// text size. A tutorial step without a target shows nothing (its pointer stays parked, far away).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "ui/CaptionPlace.h"

namespace engine {
class Canvas;
class Image;
class SceneObject;
class Selectable;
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
    /// The sides of the arrow a caption tries, in order, for an arrow at `edge`: its inner side
    /// first at the screen's edge, above the arrow over the world.
    static std::vector<CaptionSide> SidesFor(Edge edge);

  protected:
    void FirstFrame() override;
    void LateTick(float dt) override;

  private:
    /// The pointer that shows now and its caption's text; false when none does.
    bool ActivePointer(const engine::SceneObject*& pointer, std::string& text) const;
    void Show(bool arrow, bool label);
    /// The plate as wide as `text` needs at the canvas's text size, within the screen.
    void FitPlate(const engine::Canvas& canvas, engine::Vec2 screen);
    /// The HUD's shown buttons and keycaps, in screen pixels.
    std::vector<engine::UiRect> ButtonsOnScreen();

    engine::Ref<GuideManager> guide_;
    std::vector<engine::Ref<engine::Selectable>> buttons_;  // the HUD's, found once
    bool buttonsKnown_ = false;
    Edge edge_ = Edge::None;  // where the arrow stood last frame and the side its caption took
    CaptionSide side_ = CaptionSide::Above;
    std::string fittedText_;  // what the plate was last sized for
    float fittedScale_ = 0, fittedScreenWidth_ = 0;
};
