#pragma once
// The canvases as the renderer's screen overlay: each root canvas is a layer, in drawing order
// (sortingOrder, then hierarchy order), laid out before it is drawn. Inside one, widgets draw in
// hierarchy order (a parent before its children), each graphic into its rectangle in device
// pixels; a graphic wholly off the device is not drawn.
#include <cstdint>
#include <vector>

#include "engine/render/ScreenOverlay.h"
#include "engine/ui/UiLayout.h"

namespace engine {

class Canvas;

class CanvasOverlay : public ScreenOverlay {
  public:
    size_t Prepare(const Scene& scene) override;
    bool CoversScreen(size_t layer) const override;
    int Draw(size_t layer, DrawDevice& device, PictureCache& pictures, TextCache& texts) override;

  private:
    std::vector<Canvas*> canvases_;  // this frame's, in drawing order
    // The root canvases in tree order, found again only when the scene's hierarchy changed.
    std::vector<Canvas*> canvasesInTreeOrder_;
    const Scene* scene_ = nullptr;
    uint64_t stamp_ = 0;
    KeptLayout layout_;
};

}  // namespace engine
