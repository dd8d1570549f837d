#pragma once
// Pointer events for widgets. The event system finds the topmost widget whose graphic catches
// pointers (a raycast target) and sends each event to the nearest object, from that widget up
// through its parents, that has a component handling it; every handling component on that
// object gets the event.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class SceneObject;

struct PointerEventData {
    int pointerId = 0;  ///< the finger, or -1 for the mouse
    Vec2 position;      ///< screen pixels from the bottom-left
    Vec2 delta;         ///< since the last event of this pointer
    Vec2 pressPosition;
    Ref<SceneObject> rawPointerPress;  ///< the widget hit when the pointer went down
    Ref<SceneObject> pointerPress;     ///< the object that took the down (or would take the click)
    Ref<SceneObject> pointerDrag;      ///< the object that takes the drag
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
};

class PointerDownHandler {
  public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class PointerUpHandler {
  public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
/// Down and up on the same object.
class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
/// Called when the pointer goes down on a draggable object, before any drag; may switch off the
/// drag threshold (a slider follows the finger at once).
class InitializePotentialDragHandler {
  public:
    virtual ~InitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class BeginDragHandler {
  public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class DragHandler {
  public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class EndDragHandler {
  public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace engine
