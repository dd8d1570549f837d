#pragma once
// The layout pass over every canvas (size fitters, then grid layouts, parents before children)
// and the canvas lookups the event system and the renderer share.
#include <cstdint>
#include <vector>

namespace engine {

class Scene;
class Canvas;
class Component;

/// Active, enabled canvases that are not inside another canvas, in drawing order (sortingOrder,
/// then hierarchy order).
std::vector<Canvas*> RootCanvases(const Scene& scene);
/// The same in hierarchy order only; SortCanvases then puts them in drawing order.
std::vector<Canvas*> RootCanvasesInTreeOrder(const Scene& scene);
void SortCanvases(std::vector<Canvas*>& canvases);
/// Runs the fitters and grids of every active widget.
void LayoutCanvases(const Scene& scene);
/// The same for root canvases already found (RootCanvases).
void LayoutCanvases(const std::vector<Canvas*>& canvases);

/// The layout pass of a caller that runs it every frame: the fitters and grids are found by a walk
/// of the canvases only when the scene's hierarchy stamp or the canvases changed (what the walk
/// looks at, objects switched on or off and components enabled, changes the stamp), and are run
/// in the walk's order. They still run every frame: texts, sizes, anchors and the screen are
/// plain values that change without telling anyone.
class KeptLayout {
  public:
    void Run(const Scene& scene, const std::vector<Canvas*>& canvases);

  private:
    struct Step {
        Component* layout;
        bool grid;  // a GridLayoutGroup, else a ContentSizeFitter
    };
    uint64_t stamp_ = 0;
    std::vector<Canvas*> canvases_;
    std::vector<Step> steps_;
};

}  // namespace engine
