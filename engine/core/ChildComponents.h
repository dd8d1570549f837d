#pragma once
// Visiting the components of one type on an object's direct children, for the managers that set
// up what their children hold.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

/// Calls `visit(T&)` with the T of each direct child of `parent` that has one, in order. It walks a
/// copy of the child list, so a visit may add or destroy children: a child added meanwhile is not
/// visited, and one destroyed before its turn is passed over.
template <typename T, typename Visit>
void ForEachChildComponent(SceneObject& parent, Visit&& visit) {
    std::vector<Ref<SceneObject>> children;
    children.reserve(parent.Children().size());
    for (const auto& child : parent.Children()) children.emplace_back(child.get());
    for (const Ref<SceneObject>& ref : children)
        if (SceneObject* child = ref.Get())
            if (T* component = child->GetComponent<T>()) visit(*component);
}

}  // namespace engine
