#pragma once
// Keeps the mini-map camera exactly over its target: at start and every frame, after the physics
// steps, so that it shows where the target is drawn. The camera keeps its own depth.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}

class MiniMapCamera : public engine::Component {
  public:
    /// The followed object (editor).
    engine::Ref<engine::SceneObject> followTarget;

    /// Puts the camera on the target now (nothing without one).
    void Follow();

  protected:
    void FirstFrame() override { Follow(); }
    void LateTick(float dt) override { Follow(); }
};
