#include "engine/platform/App.h"

#include <csignal>

#include "engine/core/Dispatcher.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/BrowserLoop.h"
#endif

namespace engine {
namespace {
std::atomic<bool> gSignalled{false};
extern "C" void OnSignal(int) {
    gSignalled = true;
}
}  // namespace

App::App(Scene& scene, Dispatcher& dispatcher, Platform& platform)
    : scene_(scene), dispatcher_(dispatcher), platform_(platform) {}

void App::InstallSignalHandlers() {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
}

void App::RunFrame() {
    if (platform_.Deterministic()) dispatcher_.WaitIdle();
    dispatcher_.RunCompletions();
    events_.clear();
    bool closed = false;
    platform_.PumpEvents(events_, closed);
    if (closed) quitRequested_ = true;
    for (const AppEvent& e : events_) scene_.SendAppEvent(e);
    if (frameHook_) frameHook_(*this);
    scene_.Frame(platform_.NextFrameSeconds());
    platform_.EndFrame(scene_);
    ++frames_;
}

void App::Run(int64_t maxFrames) {
#ifdef __EMSCRIPTEN__
    // A page hands every frame back to the browser: its animation frames run ours. The quit
    // notification is sent from the last frame, since Run does not return (BrowserLoop.h).
    RunBrowserLoop(scene_, [this, maxFrames] {
        if (!quitRequested_) RunFrame();
        if (!quitRequested_ && !(maxFrames > 0 && frames_ >= maxFrames)) return true;
        scene_.SendAppEvent({AppEventKind::Quit, false});
        return false;
    });
#endif
    while (!quitRequested_ && !gSignalled) {
        RunFrame();
        if (maxFrames > 0 && frames_ >= maxFrames) break;
    }
    scene_.SendAppEvent({AppEventKind::Quit, false});
}

}  // namespace engine
