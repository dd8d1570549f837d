#pragma once
// The layout pass over every canvas (size fitters, then grid layouts, parents before children)
// and the canvas lookups the event system and the renderer share.
#include <vector>

namespace engine {

class Scene;
class Canvas;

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

}  // namespace engine
