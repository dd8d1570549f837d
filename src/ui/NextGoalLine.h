#pragma once
// The HUD's next-goal line, under the task panel: one short line naming the next thing worth
// doing and what it still needs (NextGoal, docs/next-goal.md). It is chosen again twice a second;
// a change of goal is logged ("next goal: Building_0"), and the line hides when everything is
// open. A tap shows an arrow of its own over where to go now, drawn like the tutorial's pointer,
// but only while the tutorial's pointer shows nothing; the arrow goes with the goal it was asked
// for. The line's plate grows to hold its text on one line at the chosen text size, as far as the
// room beside the task panel allows; a text too long even there wraps into lines of even length.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "guide/GoalReach.h"
#include "guide/NextGoal.h"

namespace engine {
class Button;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine
class GuideManager;
class LanguageServices;

class NextGoalLine : public engine::Component {
  public:
    /// Seconds between two choices of the goal.
    static constexpr float kRefreshSeconds = 0.5f;
    /// Layout units between the task panel and the line.
    static constexpr float kGap = 12;
    /// The widest the plate grows, in layout units: from its place at the left it stays clear of
    /// the buttons at the top right, whose left edge is at least 1270 units in on every window
    /// shape (the canvas is never narrower than 1920 units).
    static constexpr float kMaxWidth = 1180;

    // Editor references.
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> text;
    /// The task panel: the line sits under it while it shows, in its place otherwise.
    engine::Ref<engine::SceneObject> taskGroup;

    /// Chooses the goal now and shows it (also called on a language switch).
    void Refresh();
    /// The tap: the arrow on (or off again).
    void OnTap();

    /// Under the task panel while it shows, else in its layout place, and as wide as its text
    /// needs (each frame; the text-fit check places it as the game does).
    void PlaceUnderTaskPanel();

    const NextGoal& Current() const { return current_; }
    /// The arrow shows now.
    bool ArrowShown() const;
    /// The goal's arrow object (none until the first tap).
    engine::SceneObject* Arrow() const { return arrow_.Get(); }

  protected:
    void FirstFrame() override;
    void Tick(float dt) override;
    void Destroyed() override;

  private:
    NextGoalSources Sources() const;
    bool TutorialPointerShown() const;
    void MoveArrow();
    /// The plate's width for its text: its layout width while the text fits on one line at the
    /// canvas's text size, else as wide as that one line (up to kMaxWidth); a text that wraps
    /// even there gets the narrowest width that keeps its size and its number of lines.
    void FitPlate();

    NextGoal current_;
    mutable GoalReach reach_;  // a cache: which trees and stones the player can walk to
    std::string reported_;
    bool arrowWanted_ = false;
    float sinceRefresh_ = 0;
    engine::Vec2 home_;
    float homeWidth_ = 0;
    struct Fitted {
        std::string text;
        float unit = 0, scale = 0;
    } fitted_;  // what the plate was last sized for
    bool homeKnown_ = false;
    engine::Ref<engine::SceneObject> arrow_;
    engine::Ref<GuideManager> guide_;
};
