#pragma once
// Which renderer a window draws with, and why. OpenGL through a processor rasteriser (Mesa's
// llvmpipe, softpipe or swrast, as under a virtual display or on a machine without a graphics
// driver) costs ten times the processor time of the game's own software renderer, so where that
// is all OpenGL can be, the software renderer is chosen. In order of weight: `--renderer
// software|gpu`, then SDL_RENDER_DRIVER, then the automatic choice.
#include <string>
#include <string_view>

namespace engine {

enum class RendererOption { Automatic, Software, Gpu };

/// "software" or "gpu"; false for anything else.
bool ParseRendererOption(std::string_view text, RendererOption& out);

struct RendererPlan {
    enum class Kind {
        Software,     ///< SDL's software renderer, drawn into by the game's own paths
        Accelerated,  ///< the first accelerated renderer SDL can make, whatever SDL_RENDER_DRIVER says
        SdlChoice,    ///< as SDL chooses (it follows SDL_RENDER_DRIVER), software when that fails
    };
    Kind kind = Kind::SdlChoice;
    /// Read the OpenGL renderer string once it is made and fall back to software when it names a
    /// processor rasteriser.
    bool checkRasteriser = false;
    std::string reason;
};

/// `renderDriver`: SDL_RENDER_DRIVER's value (nullptr or empty when not set);
/// `graphicsDevice`: a device node of a graphics driver exists (GraphicsDevicePresent).
RendererPlan PlanRenderer(RendererOption option, const char* renderDriver, bool graphicsDevice);

/// An OpenGL renderer string (GL_RENDERER) that names a processor rasteriser.
bool NamesProcessorRasteriser(std::string_view glRenderer);

/// Whether the machine has the device node of a graphics driver (/dev/dri/..., NVIDIA's
/// /dev/nvidia0, WSL's /dev/dxg): without one, OpenGL can only run on the processor.
bool GraphicsDevicePresent();

}  // namespace engine
