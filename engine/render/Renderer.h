#pragma once
// Draws a scene on a device: the world through every active camera (in depth order, into its
// viewport), then the canvases (in sorting order) over it. Under a canvas that covers the screen
// (Canvas::coversScreen) the world and the lower canvases get only a slice of each frame: enough
// to rasterise their pictures a few at a time while the cover shows, never more.
// World items sort by sorting order, then by world y (lower y in front), then hierarchy order; a
// SortingGroup sorts its whole subtree as one item. Objects under a canvas are widgets and are
// drawn by the canvas pass only. What is drawn is kept from frame to frame (DrawList, and the root
// canvases): the tree is walked again only when the scene's hierarchy changed.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

class Scene;
class DrawDevice;
class PictureCache;
class TextCache;
class RenderItem;
class Camera;
class Canvas;

class Renderer {
  public:
    Renderer(PictureCache& pictures, TextCache& texts);

    /// Colour of the screen where no camera draws.
    Color emptyColor{0, 0, 0, 1};

    /// Lays out the canvases and draws one frame (Begin ... End on the device).
    void Render(Scene& scene, DrawDevice& device);

    struct Stats {
        int cameras = 0;
        int worldItems = 0;  ///< items considered, all cameras
        int widgets = 0;     ///< graphics drawn
    };
    const Stats& LastStats() const { return stats_; }

    /// The world items in drawing order (first drawn first) for a camera with that culling
    /// mask; for tests and tools.
    static std::vector<RenderItem*> WorldDrawOrder(const Scene& scene, uint32_t cullingMask = 0xFFFF);

    PictureCache& pictures() { return pictures_; }
    TextCache& texts() { return texts_; }

    /// The time a frame gives to what a covering canvas hides; the first frame drawn gives none,
    /// so that the cover (the loading screen) is on screen as soon as it can be.
    static constexpr double kUnderCoverSeconds = 0.006;

  private:
    void DrawCanvas(Canvas& canvas, DrawDevice& device);
    /// Draws the world through the cameras; with a deadline, stops once it has passed. With
    /// firstCleared the device was cleared with the first camera's background already.
    void DrawWorld(const std::vector<Camera*>& cameras, const DrawList::Order& order, DrawDevice& device,
                   const double* deadline, bool firstCleared);
    /// The root canvases in drawing order, from the kept tree-order list.
    std::vector<Canvas*> Canvases(const Scene& scene);

    PictureCache& pictures_;
    TextCache& texts_;
    Stats stats_;
    DrawList world_;
    std::vector<Canvas*> canvasesInTreeOrder_;
    const Scene* canvasScene_ = nullptr;
    uint64_t canvasStamp_ = 0;
    static constexpr int kSettledPassEvery = 15;
    bool underCoverSettled_ = false;  // the last pass under a cover was whole and found nothing new
    int64_t underCoverFrame_ = 0;
    bool drewFrame_ = false;  // a frame has been drawn
};

}  // namespace engine
