#pragma once
// The frame loop: finished background work, platform events, then one scene frame; until quit.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class Dispatcher;

/// What the loop needs from a platform: events, the frame's length and the end of a frame.
class Platform {
  public:
    virtual ~Platform() = default;
    /// Gathers this frame's window and input events; application notifications go to `events`.
    /// Sets `quit` when the user closed the window.
    virtual void PumpEvents(std::vector<AppEvent>& events, bool& quit) = 0;
    /// Length of the next frame in seconds.
    virtual float NextFrameSeconds() = 0;
    /// True when the loop must wait for background work before each frame (headless runs).
    virtual bool Deterministic() const = 0;
    /// Draws and presents; paces the loop to the target frame rate where it has a window.
    virtual void EndFrame(Scene& scene) {}
    /// Writes what the screen shows (the last frame) as a PNG file; false with a reason when it
    /// cannot (a platform without drawing, a file that cannot be written).
    virtual bool SaveScreenshot(const std::string& path, std::string& error) {
        error = "this platform draws nothing, so there is no screenshot to save";
        return false;
    }
};

class App {
  public:
    App(Scene& scene, Dispatcher& dispatcher, Platform& platform);

    /// Runs frames until a quit (the window, a signal, RequestQuit or `maxFrames` frames when > 0).
    /// The quit notification is sent to the scene before Run returns.
    void Run(int64_t maxFrames = 0);
    /// Runs exactly one frame (tests).
    void RunFrame();
    /// Ends the loop after the current frame.
    void RequestQuit() { quitRequested_ = true; }
    int64_t FramesRun() const { return frames_; }
    /// Called at the start of every frame, before the scene's frame (the script driver uses it).
    void SetFrameHook(std::function<void(App&)> hook) { frameHook_ = std::move(hook); }
    Scene& GetScene() { return scene_; }

    /// Installs SIGINT/SIGTERM handlers that make Run end normally, with the quit notification.
    static void InstallSignalHandlers();

  private:
    Scene& scene_;
    Dispatcher& dispatcher_;
    Platform& platform_;
    bool quitRequested_ = false;
    int64_t frames_ = 0;
    std::function<void(App&)> frameHook_;
    std::vector<AppEvent> events_;
};

}  // namespace engine
