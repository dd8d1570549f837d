#pragma once
// The desktop platform on SDL2: a resizable window (fullscreen on request and with F11), real
// frame time clamped to 0.1 s at a 60 frames-per-second target, window focus, minimise, restore
// and close as the application's focus, pause and quit notifications, touches, mouse and keys
// into the front end's Input, and the frame drawn at the end of each frame. Gamepads (SDL's game
// controller API, hot-plugged) steer with the left stick and the D-pad; their buttons stand for
// keys, so every key shortcut works from a pad.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/platform/App.h"
#include "engine/platform/FrameStats.h"
#include "engine/render/RendererChoice.h"

struct SDL_Window;
struct _SDL_GameController;

namespace engine {

class FrontEnd;
class SdlDrawDevice;

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    std::string title = "Tarnwick Islands";
    bool placed = false;  ///< true: open at (x, y) when that is on a display; else centred
    int x = 0;
    int y = 0;
    RendererOption renderer = RendererOption::Automatic;  ///< see RendererChoice
};

class SdlPlatform : public Platform {
  public:
    SdlPlatform(FrontEnd& front, WindowOptions options);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    /// Starts SDL's video (the connection to the display server) on its own, before the program
    /// starts any thread: on X11 it may start a session bus by forking, and a child forked while
    /// another thread holds the allocator's lock (as under the sanitizers) waits for ever. Open
    /// does it when it has not been done. False, with the reason, when no display can be opened.
    static bool StartVideo(std::string& error);
    /// Opens the window and its renderer. False, with a message that says so and that --headless
    /// runs without a display, when no display can be opened.
    bool Open(std::string& error);

    void PumpEvents(std::vector<AppEvent>& events, bool& quit) override;
    float NextFrameSeconds() override;
    bool Deterministic() const override { return false; }
    /// Draws the frame, presents it and waits out the rest of the 1/60 s.
    void EndFrame(Scene& scene) override;
    /// Draws the scene once more and writes those pixels (what the window shows) as PNG.
    bool SaveScreenshot(const std::string& path, std::string& error) override;

    void ToggleFullscreen();
    bool IsFullscreen() const;
    /// The window as the player left it: its windowed size and position (the last ones before
    /// full screen, while in full screen) and whether it is in full screen now.
    WindowOptions CurrentWindow() const;
    /// The renderer SDL chose ("opengl", "software", ...).
    std::string RendererName() const;
    /// Runs `work` once, on the loop's thread, right after the first frame is on screen: start-up
    /// work that need not hold back the window's first picture (opening the sound output).
    void AfterFirstFrame(std::function<void()> work) { afterFirstFrame_ = std::move(work); }

  private:
    void SyncScreenSize();
    int FingerFor(int64_t sdlFinger, bool create);
    void Pace();

    FrontEnd& front_;
    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlDrawDevice> device_;
    WindowOptions windowed_;  // the windowed size and place, kept while in full screen
    bool sdlStarted_ = false;
    static bool videoStarted_;  ///< StartVideo has run and no window has closed it since
    bool focused_ = true;
    bool paused_ = false;
    uint64_t lastFrameCounter_ = 0;
    uint64_t frameStartCounter_ = 0;
    std::unordered_map<int64_t, int> fingers_;  // SDL finger -> our finger id
    bool padsStarted_ = false;
    std::unordered_map<int32_t, _SDL_GameController*> pads_;  // by joystick instance id
    FrameStats stats_;                                        // logged when the window closes
    std::function<void()> afterFirstFrame_;
};

}  // namespace engine
