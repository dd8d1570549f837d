#pragma once
// What the game may ask about the screen: its size in pixels and the device's model name.
// The platform keeps it up to date (window resizes); the scene holds it as a module.
#include <string>

namespace engine {

struct Screen {
    int width = 1280;  ///< pixels
    int height = 720;  ///< pixels
    bool fullscreen = false;
    std::string deviceModel = "Desktop";  ///< the tablet check of the windows reads it
};

}  // namespace engine
