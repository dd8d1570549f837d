#pragma once
// Routes the frame's touches and the mouse to widgets, and answers whether a point is over a
// widget. Each touch is a pointer (the held left mouse button is the touch of pointer -1): going
// down hits the topmost raycast target (canvases by sorting order, then the last drawn widget)
// and sends pointer down;
// moving past the drag threshold begins a drag; lifting sends pointer up to the pressed object,
// a click when it is lifted over the same object, and the end of a drag.
// It runs at the start of each frame, after the input snapshot, as a system of the scene.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiLayout.h"

namespace engine {

class Canvas;

class Input;

class EventSystem : public SceneSystem {
  public:
    EventSystem(Scene& scene, Input& input);

    /// Screen pixels a pointer must move before a drag begins (sliders start at once).
    float dragThreshold = 10;

    /// The topmost widget whose graphic catches pointers at a screen point (pixels from the
    /// bottom-left), or nullptr.
    SceneObject* Raycast(Vec2 screen) const;
    /// Raycast over these root canvases (in drawing order), for a caller that casts many rays
    /// in one frame and finds the canvases once.
    SceneObject* RaycastIn(const std::vector<Canvas*>& canvases, Vec2 screen) const;
    /// A point over any raycast-target widget.
    bool IsPointerOverWidget(Vec2 screen) const { return Raycast(screen) != nullptr; }
    /// The finger (or the mouse, for -1) is over a raycast-target widget; false for a finger
    /// that is not on the screen.
    bool IsPointerOverWidget(int pointerId) const;

    /// The root canvases in drawing order (by sorting order). The tree is walked for them again
    /// only when the scene's hierarchy stamp changed, not at every frame's layout, ray or key.
    std::vector<Canvas*> Canvases() const;

    /// Lays out the canvases and delivers this frame's pointer events.
    void FrameBegin(float dt) override;
    /// Forgets every held pointer (sending pointer up to what they pressed).
    void CancelAll();

  private:
    void Press(int id, Vec2 pos);
    void Move(int id, Vec2 pos);
    void Release(int id, Vec2 pos, bool cancelled);

    Scene& scene_;
    Input& input_;
    std::map<int, PointerEventData> pointers_;
    mutable std::vector<Canvas*> canvasesInTreeOrder_;
    mutable uint64_t canvasStamp_ = 0;  // the hierarchy stamp they were found at
    KeptLayout layout_;
};

}  // namespace engine
