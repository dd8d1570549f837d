// Which renderer a window gets, and the reason it logs: the command line first, then
// SDL_RENDER_DRIVER, then the machine.
#include <gtest/gtest.h>

#include "engine/render/RendererChoice.h"

using namespace engine;

TEST(RendererChoice, TheCommandLineWinsThenTheEnvironmentThenTheMachine) {
    using Kind = RendererPlan::Kind;
    // The inputs of PlanRenderer and the plan expected from them. A null `renderDriver` stands for
    // a variable that is not set, and `reasonHas` need only occur somewhere in the reason, so the
    // wording around it may change.
    struct Case {
        const char* what;
        RendererOption option;
        const char* renderDriver;
        bool graphicsDevice;
        Kind kind;
        bool checkRasteriser;
        const char* reasonHas;
    };
    // In the rows where one source overrides another, the overridden one points the other way. The
    // first asks for software although the environment says opengl and a device exists. Only the
    // last row, with no option, no variable and a device present, expects checkRasteriser.
    const Case cases[] = {
        {"--renderer software over the environment", RendererOption::Software, "opengl", true, Kind::Software,
         false, "--renderer software"},
        {"--renderer gpu over the environment", RendererOption::Gpu, "software", false, Kind::Accelerated,
         false, "--renderer gpu"},
        {"the environment over the machine", RendererOption::Automatic, "software", true, Kind::SdlChoice,
         false, "SDL_RENDER_DRIVER=software"},
        {"the environment asking for OpenGL is not second-guessed", RendererOption::Automatic, "opengl",
         false, Kind::SdlChoice, false, "SDL_RENDER_DRIVER=opengl"},
        {"no graphics device: OpenGL would run on the processor", RendererOption::Automatic, nullptr, false,
         Kind::Software, false, "no graphics device"},
        {"an empty SDL_RENDER_DRIVER counts as none", RendererOption::Automatic, "", false, Kind::Software,
         false, "no graphics device"},
        {"a graphics device: SDL's choice, looked at once made", RendererOption::Automatic, nullptr, true,
         Kind::SdlChoice, true, "SDL's choice"},
    };
    for (const Case& c : cases) {
        const RendererPlan plan = PlanRenderer(c.option, c.renderDriver, c.graphicsDevice);
        EXPECT_EQ(plan.kind, c.kind) << c.what;
        EXPECT_EQ(plan.checkRasteriser, c.checkRasteriser) << c.what;
        EXPECT_NE(plan.reason.find(c.reasonHas), std::string::npos) << c.what << ": " << plan.reason;
    }
}

TEST(RendererChoice, ProcessorRasterisersAreToldByTheirOpenGlRendererString) {
    // The name may stand anywhere in the string, as in "Mesa X11 swrast".
    for (const char* processor :
         {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Mesa X11 swrast", "swrast"})
        EXPECT_TRUE(NamesProcessorRasteriser(processor)) << processor;
    // The first of these mentions LLVM just as the llvmpipe string does, so LLVM alone must not
    // mark a processor rasteriser. An empty string does not count as one either.
    for (const char* gpu :
         {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", "NVIDIA GeForce GTX 1060/PCIe/SSE2",
          "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", ""})
        EXPECT_FALSE(NamesProcessorRasteriser(gpu)) << gpu;

    // One variable goes through all three calls, so the last check compares with the value left by
    // the second. The word opengl is refused here although SDL_RENDER_DRIVER accepts it.
    RendererOption option = RendererOption::Automatic;
    EXPECT_TRUE(ParseRendererOption("gpu", option));
    EXPECT_EQ(option, RendererOption::Gpu);
    EXPECT_TRUE(ParseRendererOption("software", option));
    EXPECT_EQ(option, RendererOption::Software);
    EXPECT_FALSE(ParseRendererOption("opengl", option));
    EXPECT_EQ(option, RendererOption::Software) << "a bad word leaves the option as it was";
}
