#include "player/MiniMapCamera.h"

#include "engine/core/SceneObject.h"

void MiniMapCamera::Follow() {
    engine::SceneObject* target = followTarget.Get();
    if (!target) return;
    const engine::Vec3 at = target->transform().Position();
    engine::Transform& t = transform();
    t.SetPosition({at.x, at.y, t.Position().z});
}
