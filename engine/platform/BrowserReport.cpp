// What the page's scripts (the browser test) can ask the running game, answered on the page's
// console as log lines: where widgets and objects are. Called from JavaScript between frames.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/platform/BrowserLoop.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

/// A widget's rectangle in CSS pixels from the page's top-left, as the page's events give them.
std::string PageRect(const UiRect& r, const Screen* screen) {
    const float height = screen ? static_cast<float>(screen->height) : 0.f;
    char text[96];
    std::snprintf(text, sizeof text, "%.1f %.1f %.1f %.1f", r.x, height - (r.y + r.height), r.width,
                  r.height);
    return text;
}

}  // namespace
}  // namespace engine

/// Logs "button NAME X Y W H INTERACTABLE" for every shown control under the objects named
/// `under`, then "buttons end".
extern "C" EMSCRIPTEN_KEEPALIVE void TarnwickReportButtons(const char* under) {
    using namespace engine;
    Scene* scene = BrowserScene();
    if (!scene) return;
    const Screen* screen = scene->GetModule<Screen>();
    const std::string root = under ? under : "";
    for (auto& top : scene->Roots())
        top->VisitSubtree(false, [&](const SceneObject& o) {
            if (o.Name() != root) return true;
            o.VisitSubtree(false, [&](const SceneObject& c) {
                UiRect r;
                const Selectable* control = c.GetComponent<Selectable>();
                if (control && ScreenRectOf(c, r))
                    Log::Info("button " + c.Name() + " " + PageRect(r, screen) + " " +
                              (control->interactable ? "1" : "0"));
                return true;
            });
            return true;
        });
    Log::Info("buttons end");
}

/// Logs "widget NAME X Y W H" (on a canvas) or "object NAME X Y" (a world position) for every
/// active object named `name`, then "objects end".
extern "C" EMSCRIPTEN_KEEPALIVE void TarnwickReportObjects(const char* name) {
    using namespace engine;
    Scene* scene = BrowserScene();
    if (!scene) return;
    const Screen* screen = scene->GetModule<Screen>();
    const std::string wanted = name ? name : "";
    for (auto& top : scene->Roots())
        top->VisitSubtree(false, [&](const SceneObject& o) {
            if (o.Name() != wanted) return true;
            UiRect r;
            if (ScreenRectOf(o, r)) {
                Log::Info("widget " + o.Name() + " " + PageRect(r, screen));
            } else {
                const Vec2 p = o.transform().Position2D();
                char at[64];
                std::snprintf(at, sizeof at, "%.3f %.3f", p.x, p.y);
                Log::Info("object " + o.Name() + " " + at);
            }
            return true;
        });
    Log::Info("objects end");
}

/// Logs "frames N median M p90 P max X ms" of the frames since the last call (the time each frame
/// took, drawing and the copy to the canvas included; not the wait for the next one).
extern "C" EMSCRIPTEN_KEEPALIVE void TarnwickReportFrameTimes() {
    std::vector<float> times = engine::TakeFrameTimes();
    if (times.empty()) {
        engine::Log::Info("frames 0");
        return;
    }
    std::sort(times.begin(), times.end());
    auto at = [&](double share) {
        return times[std::min(times.size() - 1, static_cast<size_t>(share * times.size()))];
    };
    char text[128];
    std::snprintf(text, sizeof text, "frames %zu median %.2f p90 %.2f max %.2f ms", times.size(), at(0.5),
                  at(0.9), times.back());
    engine::Log::Info(text);
}
