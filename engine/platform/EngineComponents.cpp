/*
 * Passes one registry to the motion, render and UI registration functions in turn and keeps no
 * state itself.
 */
#include "engine/platform/EngineComponents.h"

#include "engine/motion/MotionComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
    RegisterMotionComponents(registry);
    RegisterRenderComponents(registry);
    RegisterUiComponents(registry);
}

}  // namespace engine
