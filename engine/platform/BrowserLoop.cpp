#include "engine/platform/BrowserLoop.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/stack.h>

#include <cstdint>
#include <utility>

#include "engine/core/Log.h"

// emscripten's own stack pointer setter (compiler-rt), which its headers do not declare.
extern "C" void stackRestore(uintptr_t);

namespace engine {
namespace {

Scene* gScene = nullptr;
std::function<bool()> gFrame;
bool gRunning = false;
// The stack pointer when the loop started: the callers' objects lie above it.
uintptr_t gLoopStack = 0;

// Unwinding to the browser leaves the callers' objects in memory, but emscripten's exception
// wrappers on the way out set the stack pointer back above them, so the next frame's calls would
// write over them. Each frame therefore runs with the stack pointer moved back below them.
__attribute__((noinline)) bool FrameBelowCallers() {
    const uintptr_t own = emscripten_stack_get_current();
    stackRestore(gLoopStack);
    const bool more = gFrame();
    stackRestore(own);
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
    if (gRunning && !FrameBelowCallers()) Stop();
}

EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (gRunning && e->hidden && !FrameBelowCallers()) Stop();
    return EM_FALSE;
}

}  // namespace

Scene* BrowserScene() {
    return gScene;
}

void RunBrowserLoop(Scene& scene, std::function<bool()> frame) {
    gScene = &scene;
    gFrame = std::move(frame);
    gRunning = true;
    // A little below this function's own frame, so nothing of it is reused either.
    gLoopStack = (emscripten_stack_get_current() - 64) & ~uintptr_t{15};
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibilityChange);
    // 0 frames per second: the browser's animation frames; true: unwind to the browser now.
    emscripten_set_main_loop_arg(OnAnimationFrame, nullptr, 0, true);
    __builtin_unreachable();
}

}  // namespace engine
