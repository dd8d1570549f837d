#pragma once
// Touch questions for the game, in screen pixels or canvas units, from the frame's input
// snapshot. With no finger on the screen the mouse stands in (its primary button as the touch).
// Positions count from the bottom-left corner of the screen.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/ServiceBase.h"

namespace engine {
class EventSystem;
class Input;
class RectTransform;
class Scene;
}  // namespace engine

class InputService : public ServiceBase {
  public:
    TW_CLASS_NAME(InputService)

    void Init() override {}
    void OnStart() override {}

    /// A new touch began this frame outside every on-screen control.
    bool IsTouchDown() const;
    /// That finger was lifted this frame (the mouse button, with no finger on the screen).
    bool IsTouchUp(int fingerID) const;
    /// The newest touch (or the mouse); in canvas units when `isFix`, else in pixels.
    engine::Vec2 GetTouchPosition(bool isFix) const;
    /// The touch of that finger; the mouse with no finger down; (0, 0) when fingers are down but
    /// none has that ID.
    engine::Vec2 GetTouchPosition(int fingerID, bool isFix) const;
    /// The finger ID of the newest touch; 0 with the mouse.
    int NewestFingerId() const;
    /// Fingers on the screen this frame (including those lifted this frame).
    int TouchCount() const;

    /// Screen pixels to canvas units: x by canvas width / screen width, y by the heights.
    engine::Vec2 ToCanvas(engine::Vec2 screen) const;

    /// The rectangle of the main canvas; the window manager hands it in at its Init.
    engine::Ref<engine::RectTransform> canvasRect;
    /// The player has steered once in this run (the HUD's stick hint is gone for good then, even
    /// when the HUD is built again).
    bool hasSteered = false;

  private:
    engine::Scene* GetSceneOrNull() const;
    engine::Input* GetInput() const;
    engine::EventSystem* GetEvents() const;
};
