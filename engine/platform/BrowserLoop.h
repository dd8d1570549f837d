#pragma once
// The frame loop of the browser build: a page must hand every frame back to the browser, so the
// browser's animation frames drive the game's frames instead of a loop that runs until quit.
#include <functional>
#include <vector>

namespace engine {

class Scene;

/// Runs `frame` at each of the page's animation frames until it returns false, and once more at
/// once when the page is hidden (a hidden tab gets no animation frames, yet its pause, and the
/// save with it, must happen now). Does not return: the call unwinds to the browser, and the
/// objects of the functions that called it stay alive for the frames and every later call from
/// the browser (BrowserLoop.cpp says how).
[[noreturn]] void RunBrowserLoop(Scene& scene, std::function<bool()> frame);
/// The scene of the running loop (the page's questions about it, BrowserReport.cpp), or null.
Scene* BrowserScene();
/// The milliseconds each frame took from its start to its end (drawn and copied to the canvas)
/// since the last call; the oldest are dropped past an hour of frames.
std::vector<float> TakeFrameTimes();

}  // namespace engine
