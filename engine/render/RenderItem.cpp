/*
 * Gives items their default ordering key: the owner's world y.
 */
#include "engine/render/RenderItem.h"

#include "engine/core/SceneObject.h"

namespace engine {

float RenderItem::SortY() const {
    return Owner().transform().Position().y;
}

}  // namespace engine
