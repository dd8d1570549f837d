#pragma once
// Where an object's pictures stand on the screen: the tutorial's pointer and the goal arrow are
// sprites in the world, and the HUD keeps its bubbles and captions clear of them.
#include "engine/ui/RectTransform.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

/// The box round the enabled sprites of `object` and its children, in screen pixels from the
/// bottom-left as `camera` shows them; false, leaving `out` as it was, when none is enabled.
bool PicturesOnScreen(const engine::SceneObject& object, const engine::Camera& camera, engine::UiRect& out);
