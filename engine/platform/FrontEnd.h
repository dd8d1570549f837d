#pragma once
// What a scene needs to be seen and touched: the screen, the input snapshot, the widget event
// system and the key shortcuts, the picture and text caches and the renderer. Making a FrontEnd
// installs them in the scene (as modules, and input, widget events and key shortcuts as systems,
// in that order); destroying it takes them out again. Both platforms draw through it.
#include <memory>
#include <string>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/PictureCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextCache.h"
#include "engine/ui/CanvasOverlay.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/KeyShortcuts.h"

namespace engine {

class Scene;

struct FrontEndOptions {
    std::string contentRoot;  ///< pictures by key resolve under <contentRoot>/sprites
    std::string fontPath = kDefaultFontPath;
    int width = 1280, height = 720;  ///< the screen until a platform says otherwise
};

class FrontEnd {
  public:
    FrontEnd(Scene& scene, FrontEndOptions options);
    ~FrontEnd();
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    Scene& scene() { return scene_; }
    Screen& screen() { return screen_; }
    Input& input() { return input_; }
    EventSystem& events() { return events_; }
    KeyShortcuts& shortcuts() { return shortcuts_; }
    PictureCache& pictures() { return pictures_; }
    TextCache& texts() { return texts_; }
    Renderer& renderer() { return renderer_; }

    /// Changes the screen size (a window resize); widgets lay out for it from the next frame.
    void SetScreenSize(int width, int height);
    /// Draws the scene now into an off-screen picture of the screen's size and writes it as PNG.
    bool SaveOffscreenPng(const std::string& path, std::string& error);

  private:
    Scene& scene_;
    Screen screen_;
    Input input_;
    EventSystem events_;
    KeyShortcuts shortcuts_;
    PictureCache pictures_;
    TextCache texts_;
    CanvasOverlay canvases_;
    Renderer renderer_;
};

}  // namespace engine
