/*
 * Draws root canvases as overlay layers. Prepare must run first in a frame: it collects, sorts and
 * lays out the canvases that the layer numbers of CoversScreen and Draw then index, without a
 * range check. Draw walks one canvas's tree, turning canvas units into device pixels on the way.
 */
#include "engine/ui/CanvasOverlay.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/render/DrawDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiLayout.h"

namespace engine {

namespace {

void DrawWidgets(const SceneObject& o, const UiSpace& space, UiDrawContext& ctx, float k, float sx, float sy,
                 float screenH, const PixelRect& deviceRect, int& drawn) {
    if (!o.ActiveSelf()) return;
    bool rectReady = false;
    for (auto& c : o.Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->Enabled()) continue;
        // Worked out at the first enabled graphic and shared by the others on the object; objects
        // without one skip it.
        if (!rectReady) {
            const UiRect r = space.CanvasRect();
            // Canvas y grows upwards and device y downwards, so the top edge is measured from the
            // screen height: y 100 and height 50 on a 720 screen at scale 1 give 570.
            ctx.rect = {r.x * k * sx, (screenH - (r.y + r.height) * k) * sy, r.width * k * sx,
                        r.height * k * sy};
            ctx.scale = k * std::fabs(space.scale.y) * sy;
            rectReady = true;
        }
        const PixelRect& p = ctx.rect;
        // Leaves only this object's graphics; its children are still visited, since they may lie
        // on the device.
        if (p.x > deviceRect.w || p.y > deviceRect.h || p.x + p.w < 0 || p.y + p.h < 0) break;
        g->DrawWidget(ctx);
        ++drawn;
    }
    for (auto& child : o.Children())
        if (child->ActiveSelf())
            DrawWidgets(*child, ChildUiSpace(space, *child), ctx, k, sx, sy, screenH, deviceRect, drawn);
}

}  // namespace

size_t CanvasOverlay::Prepare(const Scene& scene) {
    if (scene_ != &scene || stamp_ != scene.HierarchyStamp()) {
        scene_ = &scene;
        stamp_ = scene.HierarchyStamp();
        canvasesInTreeOrder_ = RootCanvasesInTreeOrder(scene);
    }
    // Sorting a copy keeps the tree order intact for later frames.
    canvases_ = canvasesInTreeOrder_;
    SortCanvases(canvases_);  // their sorting orders may have changed
    layout_.Run(scene, canvases_);
    return canvases_.size();
}

bool CanvasOverlay::CoversScreen(size_t layer) const {
    return canvases_[layer]->coversScreen;
}

int CanvasOverlay::Draw(size_t layer, DrawDevice& device, PictureCache& pictures, TextCache& texts) {
    Canvas& canvas = *canvases_[layer];
    const Vec2 screen = canvas.ScreenSize();
    // Guards the divisions below against an empty screen.
    if (screen.x <= 0 || screen.y <= 0) return 0;
    // The device may differ from the screen the layout was made for (a screenshot size).
    const float sx = device.Width() / screen.x, sy = device.Height() / screen.y;
    UiDrawContext ctx;
    ctx.device = &device;
    ctx.pictures = &pictures;
    ctx.texts = &texts;
    ctx.textScale = canvas.textScale;
    const PixelRect deviceRect{0, 0, static_cast<float>(device.Width()), static_cast<float>(device.Height())};
    int drawn = 0;
    DrawWidgets(canvas.Owner(), canvas.RootSpace(), ctx, canvas.ScaleFactor(), sx, sy, screen.y, deviceRect,
                drawn);
    return drawn;
}

}  // namespace engine
