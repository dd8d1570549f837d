/*
 * Finds the outermost canvases by walking the scene tree, sorts them for drawing and runs the
 * layout components beneath them. LayoutNode works from the top down, so a parent is finished
 * before its children.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <functional>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"

namespace engine {

namespace {
void FindCanvases(const SceneObject& o, std::vector<Canvas*>& out) {
    if (!o.ActiveSelf()) return;
    // The search stops at an enabled canvas, so canvases nested in it are not listed. A disabled
    // one is passed through, and a canvas below it can still be found.
    if (Canvas* c = o.GetComponent<Canvas>(); c && c->Enabled()) {
        out.push_back(c);
        return;
    }
    for (auto& child : o.Children()) FindCanvases(*child, out);
}

void LayoutNode(const SceneObject& o) {
    if (!o.ActiveSelf()) return;
    // Fitters get their own loop so that grids on the same object run after them, whatever the
    // component order.
    for (auto& c : o.Components()) {
        if (!c->Enabled()) continue;
        if (auto* f = dynamic_cast<ContentSizeFitter*>(c.get())) f->Fit();
    }
    for (auto& c : o.Components()) {
        if (!c->Enabled()) continue;
        if (auto* g = dynamic_cast<GridLayoutGroup*>(c.get())) g->Arrange();
    }
    for (auto& child : o.Children()) LayoutNode(*child);
}
}  // namespace

std::vector<Canvas*> RootCanvases(const Scene& scene) {
    std::vector<Canvas*> out = RootCanvasesInTreeOrder(scene);
    SortCanvases(out);
    return out;
}

std::vector<Canvas*> RootCanvasesInTreeOrder(const Scene& scene) {
    std::vector<Canvas*> out;
    for (auto& r : scene.Roots()) FindCanvases(*r, out);
    return out;
}

void SortCanvases(std::vector<Canvas*>& canvases) {
    // A stable sort keeps canvases with equal sortingOrder in the order they came in.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
}

void LayoutCanvases(const Scene& scene) {
    LayoutCanvases(RootCanvases(scene));
}

void LayoutCanvases(const std::vector<Canvas*>& canvases) {
    for (Canvas* c : canvases) LayoutNode(c->Owner());
}

}  // namespace engine
