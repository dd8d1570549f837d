/*
 * Searches the scene tree for its outermost enabled canvases, puts them in drawing order, and
 * sizes and arranges the widgets below each. One tree visitor serves both forms of the pass:
 * LayoutCanvases acts on each component as the walk meets it, while KeptLayout records the same
 * sequence as steps and replays them on later calls.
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
    if (Canvas* c = o.GetComponent<Canvas>(); c && c->Enabled()) {
        out.push_back(c);
        // Ends this branch, so a nested canvas is not listed; a disabled canvas does not end it,
        // and canvases below one are still found.
        return;
    }
    for (auto& child : o.Children()) FindCanvases(*child, out);
}

/// Calls `fit` for each enabled fitter and `arrange` for each enabled grid of the active widgets
/// below `o`, in layout order: an object's fitters, then its grids, then its children.
template <typename Fit, typename Arrange>
void VisitLayout(const SceneObject& o, const Fit& fit, const Arrange& arrange) {
    if (!o.ActiveSelf()) return;
    for (auto& c : o.Components()) {
        if (!c->Enabled()) continue;
        if (auto* f = dynamic_cast<ContentSizeFitter*>(c.get())) fit(*f);
    }
    // A second loop, so that a grid listed before a fitter on the same object still runs after it.
    for (auto& c : o.Components()) {
        if (!c->Enabled()) continue;
        if (auto* g = dynamic_cast<GridLayoutGroup*>(c.get())) arrange(*g);
    }
    for (auto& child : o.Children()) VisitLayout(*child, fit, arrange);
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
    // Stable, so equal orders keep their hierarchy order: 1, 0, 1 becomes 0, 1, 1 with the same 1
    // first.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
}

void LayoutCanvases(const Scene& scene) {
    LayoutCanvases(RootCanvases(scene));
}

void LayoutCanvases(const std::vector<Canvas*>& canvases) {
    for (Canvas* c : canvases)
        VisitLayout(
            c->Owner(), [](ContentSizeFitter& f) { f.Fit(); }, [](GridLayoutGroup& g) { g.Arrange(); });
}

void KeptLayout::Run(const Scene& scene, const std::vector<Canvas*>& canvases) {
    // The lists compare element by element, so the same canvases in a new order also rebuild the
    // steps.
    if (scene.HierarchyStamp() != stamp_ || canvases != canvases_) {
        stamp_ = scene.HierarchyStamp();
        canvases_ = canvases;
        steps_.clear();
        for (Canvas* c : canvases)
            VisitLayout(
                c->Owner(),
                [&](ContentSizeFitter& f) {
                    steps_.push_back({&f, false});
                },
                [&](GridLayoutGroup& g) {
                    steps_.push_back({&g, true});
                });
    }
    // Steps hold plain pointers: replaying them relies on the stamp having changed whenever a
    // recorded component went away.
    for (const Step& step : steps_)
        if (step.grid)
            static_cast<GridLayoutGroup*>(step.layout)->Arrange();
        else
            static_cast<ContentSizeFitter*>(step.layout)->Fit();
}

}  // namespace engine
