#pragma once
// A slider: a value between minValue and maxValue set by pressing or dragging along it (by finger
// or mouse). The fill stretches from the start to the value, the handle sits at the value. The
// track is the parent of the handle (else of the fill, else the slider itself). Pressing the
// handle keeps the finger's offset from its centre, pressing elsewhere jumps there. A key (the
// layout's "key") sweeps it from one end to the other.
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Slider : public Selectable, public InitializePotentialDragHandler, public DragHandler {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;
    /// A press of one of its keys, heard before the value moves.
    UiEvent<> onKeyPress;

    float Value() const { return value_; }
    /// Sets the value (clamped, rounded for whole numbers); listeners hear of a change.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float n) { SetValue(Lerp(minValue, maxValue, Clamp01(n))); }
    /// The screen point (pixels from the bottom-left) where a press sets the normalised value
    /// `n`: the centre of the track's cross axis, `n` along it (scripts drag through it).
    Vec2 ScreenPointAt(float n) const;

    /// A key press sweeps the value to the far end from where it is (the end it is nearer to
    /// is left), so a slider can be worked back and forth from the keyboard.
    void PressByKey() override;

    void OnPointerDown(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

  protected:
    void Created() override;

  private:
    RectTransform* Track() const;
    bool Vertical() const {
        return direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    }
    bool Reversed() const {
        return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    }
    float Clean(float v) const;
    void FollowPointer(Vec2 screen);
    void RefreshVisuals();

    float value_ = 0;
    Vec2 offset_;  // from the handle's centre at the press, screen pixels
};

}  // namespace engine
