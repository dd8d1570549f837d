/*
 * Forwards scene and transform lookups to the owning object and turns enable changes into matched
 * Activated and Deactivated calls.
 */
#include "engine/core/Component.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

Scene& Component::GetScene() const {
    return owner_->GetScene();
}
Transform& Component::transform() const {
    return owner_->transform();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->ActiveInHierarchy();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (owner_) owner_->GetScene().MarkHierarchyChanged();
    // Before Created has run, only the flag changes. hookActive_ is updated ahead of each hook, so
    // a nested SetEnabled sees the new state.
    if (!created_ || !owner_ || owner_->IsDestroyed()) return;
    bool shouldRun = IsActiveAndEnabled();
    if (shouldRun && !hookActive_) {
        hookActive_ = true;
        Activated();
    } else if (!shouldRun && hookActive_) {
        hookActive_ = false;
        Deactivated();
    }
}

}  // namespace engine
