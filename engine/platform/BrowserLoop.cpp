#include "engine/platform/BrowserLoop.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/stack.h>

#include <cstdint>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

Scene* gScene = nullptr;
std::function<bool()> gFrame;
bool gRunning = false;
std::vector<float> gFrameTimes;
constexpr size_t kMaxFrameTimes = 60 * 60 * 60;

bool TimedFrame() {
    const double start = emscripten_get_now();
    const bool more = gFrame();
    if (gFrameTimes.size() < kMaxFrameTimes)
        gFrameTimes.push_back(static_cast<float>(emscripten_get_now() - start));
    return more;
}

void Stop() {
    gRunning = false;
    emscripten_cancel_main_loop();
    Log::Info("the game has ended");
    EM_ASM({
        if (Module["onGameEnded"]) Module["onGameEnded"]();
    });
}

void OnAnimationFrame(void*) {
    if (gRunning && !TimedFrame()) Stop();
}

EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (gRunning && e->hidden && !gFrame()) Stop();
    return EM_FALSE;
}

}  // namespace

Scene* BrowserScene() {
    return gScene;
}

std::vector<float> TakeFrameTimes() {
    return std::exchange(gFrameTimes, {});
}

void RunBrowserLoop(Scene& scene, std::function<bool()> frame) {
    gScene = &scene;
    gFrame = std::move(frame);
    gRunning = true;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibilityChange);
    // Unwinding to the browser leaves the callers' objects (main's scene, front end, store, ...)
    // in memory, but emscripten's exception wrappers on the way out set the stack pointer back
    // above them, and every later call from the browser (a frame, an input event, the sound
    // output, an answer to a fetch) would write over them. Once the unwinding is done, before the
    // browser runs anything else, the stack pointer is put below them for good: every call from
    // the browser then starts and ends there. (A little below this function's own frame.)
    const uintptr_t below = (emscripten_stack_get_current() - 64) & ~uintptr_t{15};
    EM_ASM(
        {
            var below = $0;
            Promise.resolve().then(function() { stackRestore(below); });
        },
        below);
    // 0 frames per second: the browser's animation frames; true: unwind to the browser now.
    emscripten_set_main_loop_arg(OnAnimationFrame, nullptr, 0, true);
    __builtin_unreachable();
}

}  // namespace engine
