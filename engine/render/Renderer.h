#pragma once
// Draws a scene on a device: the world through every active camera (in depth order, into its
// viewport), then the layers of its screen overlay (the canvases, ui/CanvasOverlay) over it.
// Under a layer that covers the screen the world and the lower layers get only a slice of each
// frame: enough to rasterise their pictures a few at a time while the cover shows, never more.
// World items sort by sorting order, then by world y (lower y in front), then hierarchy order; a
// SortingGroup sorts its whole subtree as one item. Objects under an overlay root (a canvas) are
// drawn by the overlay only. What is drawn is kept from frame to frame (DrawList): the tree is
// walked again only when the scene's hierarchy changed.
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
class ScreenOverlay;

class Renderer {
  public:
    /// Without an overlay it draws the world only.
    Renderer(PictureCache& pictures, TextCache& texts, ScreenOverlay* overlay = nullptr);

    /// Colour of the screen where no camera draws.
    Color emptyColor{0, 0, 0, 1};

    /// Lays out the overlay and draws one frame (Begin ... End on the device).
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
    void DrawLayer(size_t layer, DrawDevice& device);
    /// Draws the world through the cameras; with a deadline, stops once it has passed. With
    /// firstCleared the device was cleared with the first camera's background already.
    void DrawWorld(const std::vector<Camera*>& cameras, const DrawList::Order& order, DrawDevice& device,
                   const double* deadline, bool firstCleared);

    PictureCache& pictures_;
    TextCache& texts_;
    ScreenOverlay* overlay_;
    Stats stats_;
    DrawList world_;
    static constexpr int kSettledPassEvery = 15;
    bool underCoverSettled_ = false;  // the last pass under a cover was whole and found nothing new
    int64_t underCoverFrame_ = 0;
    bool drewFrame_ = false;  // a frame has been drawn
};

}  // namespace engine
