/*
 * Turns the command-line option, the SDL_RENDER_DRIVER value and the presence of a graphics device
 * into a plan with its reason. PlanRenderer gets all three as arguments and reads neither
 * environment nor disk. The first rule that applies decides, so an explicit option outweighs the
 * rest.
 */
#include "engine/render/RendererChoice.h"

#include <filesystem>
#include <system_error>

namespace engine {

// `out` is written only on an exact match; other text, "GPU" included, leaves it as it was.
bool ParseRendererOption(std::string_view text, RendererOption& out) {
    if (text == "software") {
        out = RendererOption::Software;
        return true;
    }
    if (text == "gpu") {
        out = RendererOption::Gpu;
        return true;
    }
    return false;
}

RendererPlan PlanRenderer(RendererOption option, const char* renderDriver, bool graphicsDevice) {
    using Kind = RendererPlan::Kind;
    switch (option) {
        case RendererOption::Software:
            return {Kind::Software, false, "asked for with --renderer software"};
        case RendererOption::Gpu:
            return {Kind::Accelerated, false, "asked for with --renderer gpu"};
        case RendererOption::Automatic:
            break;
    }
    if (renderDriver && *renderDriver)
        return {Kind::SdlChoice, false, std::string("SDL_RENDER_DRIVER=") + renderDriver};
    if (!graphicsDevice)
        return {Kind::Software, false,
                "no graphics device (/dev/dri, /dev/nvidia0, /dev/dxg): OpenGL would run on the processor"};
    // The one plan that asks for the rasteriser check: a device node alone doesn't prove that
    // OpenGL will run on it.
    return {Kind::SdlChoice, true, "SDL's choice"};
}

bool NamesProcessorRasteriser(std::string_view glRenderer) {
    for (std::string_view name : {"llvmpipe", "softpipe", "swrast"})
        if (glRenderer.find(name) != std::string_view::npos) return true;
    return false;
}

bool GraphicsDevicePresent() {
    std::error_code ec;
    if (std::filesystem::exists("/dev/nvidia0", ec) || std::filesystem::exists("/dev/dxg", ec)) return true;
    // One entry is enough. If the folder can't be opened, ec is set instead of an exception
    // thrown, and the loop body never runs.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        (void)entry;
        return true;
    }
    return false;
}

}  // namespace engine
