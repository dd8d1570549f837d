/*
 * Draws one frame: lays out the overlay, brings the kept world order up to date, then paints the
 * world and the overlay's layers from back to front. The topmost layer that covers the screen
 * decides the path. With none, the world and all layers are drawn without a time limit; with one,
 * what lies under it gets a timed pass or none, and then the cover and the layers above it are
 * drawn. The picture and text caches are told of the new frame first, and their render counters
 * show whether a hidden pass found new work.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/PictureCache.h"
#include "engine/render/RenderItem.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/render/TextCache.h"

namespace engine {

namespace {

// The viewport is x, y, width and height as fractions of the screen.
bool WholeViewport(const Camera& cam) {
    return cam.viewport[0] == 0 && cam.viewport[1] == 0 && cam.viewport[2] == 1 && cam.viewport[3] == 1;
}

bool PaintsWholeScreen(const Camera& cam) {
    return cam.clearBackground && cam.backgroundColor.a >= 1 && WholeViewport(cam);
}

// A steady clock never steps back, so a change of the system time can't stretch or cut a deadline.
double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

Renderer::Renderer(PictureCache& pictures, TextCache& texts, ScreenOverlay* overlay)
    : pictures_(pictures), texts_(texts), overlay_(overlay) {}

// Bit n of the mask admits layer n: a mask of 5 keeps layers 0 and 2.
std::vector<RenderItem*> Renderer::WorldDrawOrder(const Scene& scene, uint32_t mask) {
    std::vector<RenderItem*> out;
    for (auto& [item, layer] : DrawList::Walk(scene))
        if (mask & (1u << layer)) out.push_back(item);
    return out;
}

void Renderer::Render(Scene& scene, DrawDevice& device) {
    stats_ = {};
    pictures_.NextFrame();
    texts_.NextFrame();
    const size_t layers = overlay_ ? overlay_->Prepare(scene) : 0;

    world_.Update(scene);
    std::vector<Camera*> cameras = world_.Cameras();
    // Stable, so cameras of equal depth keep their tree order.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    const DrawList::Order& order = world_.Items();
    // A value of `layers` means no cover. The scan doesn't stop at the first hit: if layers 1 and
    // 2 of 4 both cover, cover ends as 2.
    size_t cover = layers;
    for (size_t i = 0; i < layers; ++i)
        if (overlay_->CoversScreen(i)) cover = i;

    if (cover == layers) {
        underCoverSettled_ = false;
        // A first camera that paints the whole screen opaque: the device is cleared with its
        // colour, not cleared and then filled (each a pass over every pixel).
        const bool firstClears = !cameras.empty() && PaintsWholeScreen(*cameras.front());
        device.Begin(firstClears ? cameras.front()->backgroundColor : emptyColor);
        DrawWorld(cameras, order, device, nullptr, firstClears);
        for (size_t i = 0; i < layers; ++i) DrawLayer(i, device);
    } else {
        device.Begin(emptyColor);
        // Drawn on the device itself, so that its own copies of the pictures are made too; the
        // cover then paints over all of it.
        // Once a whole pass has found nothing new, a pass every few frames keeps up with what
        // appears under the cover.
        if (drewFrame_ && (!underCoverSettled_ || ++underCoverFrame_ % kSettledPassEvery == 0)) {
            const int64_t before = pictures_.Rasterisations() + texts_.Renders();
            const double deadline = Now() + kUnderCoverSeconds;
            DrawWorld(cameras, order, device, &deadline, false);
            size_t drawn = 0;
            for (; drawn < cover && Now() < deadline; ++drawn) DrawLayer(drawn, device);
            // A pass cut short by the deadline may have skipped pictures, so it can't count as
            // settled even when the counters stood still.
            underCoverSettled_ =
                drawn == cover && Now() < deadline && pictures_.Rasterisations() + texts_.Renders() == before;
        }
        // Drops the hidden pass's counts, so the figures describe only the cover and what is above
        // it.
        stats_ = {};
        for (size_t i = cover; i < layers; ++i) DrawLayer(i, device);
    }
    device.End();
    drewFrame_ = true;
}

void Renderer::DrawWorld(const std::vector<Camera*>& cameras, const DrawList::Order& order,
                         DrawDevice& device, const double* deadline, bool firstCleared) {
    const float W = static_cast<float>(device.Width()), H = static_cast<float>(device.Height());
    for (Camera* cam : cameras) {
        ++stats_.cameras;
        WorldView view;
        view.device = &device;
        view.pictures = &pictures_;
        view.texts = &texts_;
        // Cameras measure y from the bottom, the device from the top: y 0.5 with height 0.5 on a
        // device 600 high gives a top of 600 - 600 = 0.
        view.viewport = {cam->viewport[0] * W, H - (cam->viewport[1] + cam->viewport[3]) * H,
                         cam->viewport[2] * W, cam->viewport[3] * H};
        view.ppu = cam->PixelsPerUnit({W, H});
        view.center = cam->transform().Position2D();
        // Half the view in world units: 800 pixels at 100 per unit reach 4 units to each side.
        const Vec2 half{view.viewport.w / view.ppu * 0.5f, view.viewport.h / view.ppu * 0.5f};
        view.worldMin = view.center - half;
        view.worldMax = view.center + half;
        const bool partial = !WholeViewport(*cam);
        if (partial) device.SetClip(&view.viewport);
        if (cam->clearBackground && !(firstCleared && cam == cameras.front()))
            device.Fill(view.viewport, cam->backgroundColor);
        for (auto& [item, layer] : order) {
            if (!(cam->cullingMask & (1u << layer))) continue;
            // Leaves the loop instead of returning, so that the clip set above is still removed.
            if (deadline && Now() > *deadline) break;
            ++stats_.worldItems;
            item->Draw(view);
        }
        if (partial) device.SetClip(nullptr);
    }
}

void Renderer::DrawLayer(size_t layer, DrawDevice& device) {
    // Reached only with a layer index below Prepare's count, which is 0 without an overlay, so
    // overlay_ isn't null here.
    stats_.widgets += overlay_->Draw(layer, device, pictures_, texts_);
}

}  // namespace engine
