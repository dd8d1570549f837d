#include "engine/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/PictureCache.h"
#include "engine/render/RenderItem.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/TextCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiLayout.h"

namespace engine {

namespace {

struct Node {
    int order = 0;
    float y = 0;
    size_t seq = 0;
    RenderItem* item = nullptr;
    int layer = 0;
    std::vector<Node> children;  // a sorting group's members
};

// What the collector needs to know of a component, worked out with casts once per component and
// kept in its kind cache (casting every component of every object each frame showed in busy frames).
enum Kind : uint8_t { kKnown = 1, kSortingGroup = 2, kCanvas = 4, kCamera = 8, kRenderItem = 16 };

uint8_t KindsOf(const Component& c) {
    uint8_t kinds = c.KindCache();
    if (kinds & kKnown) return kinds;
    kinds = kKnown;
    if (dynamic_cast<const SortingGroup*>(&c)) kinds |= kSortingGroup;
    if (dynamic_cast<const Canvas*>(&c)) kinds |= kCanvas;
    if (dynamic_cast<const Camera*>(&c)) kinds |= kCamera;
    if (dynamic_cast<const RenderItem*>(&c)) kinds |= kRenderItem;
    c.SetKindCache(kinds);
    return kinds;
}

struct Collector {
    std::vector<Camera*>* cameras;
    size_t seq = 0;

    void Visit(const SceneObject& o, std::vector<Node>& into) {
        if (!o.ActiveSelf()) return;
        SortingGroup* group = nullptr;
        bool isCanvas = false;
        for (auto& c : o.Components()) {
            if (!c->Enabled()) continue;
            const uint8_t kinds = KindsOf(*c);
            if (!group && (kinds & kSortingGroup)) group = static_cast<SortingGroup*>(c.get());
            if (kinds & kCanvas) isCanvas = true;
            if (cameras && (kinds & kCamera)) cameras->push_back(static_cast<Camera*>(c.get()));
        }
        if (isCanvas) return;  // widgets draw with their canvas
        std::vector<Node>* target = &into;
        if (group) {
            Node g;
            g.order = group->sortingOrder;
            g.y = o.transform().Position().y;
            g.seq = seq++;
            g.layer = o.Layer();
            into.push_back(std::move(g));
            target = &into.back().children;
        }
        for (auto& c : o.Components()) {
            if (!c->Enabled() || !(KindsOf(*c) & kRenderItem)) continue;
            if (auto* r = static_cast<RenderItem*>(c.get())) {
                Node n;
                n.order = r->sortingOrder;
                n.y = r->SortY();
                n.seq = seq++;
                n.item = r;
                n.layer = o.Layer();
                target->push_back(std::move(n));
            }
        }
        for (auto& child : o.Children()) Visit(*child, *target);
    }
};

void SortAndFlatten(std::vector<Node>& nodes, std::vector<std::pair<RenderItem*, int>>& out) {
    std::sort(nodes.begin(), nodes.end(), [](const Node& a, const Node& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.y != b.y) return a.y > b.y;  // higher up the screen is further away
        return a.seq < b.seq;
    });
    for (Node& n : nodes) {
        if (n.item)
            out.emplace_back(n.item, n.layer);
        else
            SortAndFlatten(n.children, out);
    }
}

std::vector<std::pair<RenderItem*, int>> BuildOrder(const Scene& scene, std::vector<Camera*>* cameras) {
    Collector c{cameras};
    std::vector<Node> roots;
    for (auto& r : scene.Roots()) c.Visit(*r, roots);
    std::vector<std::pair<RenderItem*, int>> out;
    SortAndFlatten(roots, out);
    return out;
}

void DrawWidgets(const SceneObject& o, const UiSpace& space, UiDrawContext& ctx, float k, float sx, float sy,
                 float screenH, const PixelRect& deviceRect, int& drawn) {
    if (!o.ActiveSelf()) return;
    bool rectReady = false;
    for (auto& c : o.Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->Enabled()) continue;
        if (!rectReady) {
            const UiRect r = space.CanvasRect();
            ctx.rect = {r.x * k * sx, (screenH - (r.y + r.height) * k) * sy, r.width * k * sx,
                        r.height * k * sy};
            ctx.scale = k * std::fabs(space.scale.y) * sy;
            rectReady = true;
        }
        const PixelRect& p = ctx.rect;
        if (p.x > deviceRect.w || p.y > deviceRect.h || p.x + p.w < 0 || p.y + p.h < 0) break;
        g->DrawWidget(ctx);
        ++drawn;
    }
    for (auto& child : o.Children())
        if (child->ActiveSelf())
            DrawWidgets(*child, ChildUiSpace(space, *child), ctx, k, sx, sy, screenH, deviceRect, drawn);
}

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

Renderer::Renderer(PictureCache& pictures, TextCache& texts) : pictures_(pictures), texts_(texts) {}

std::vector<RenderItem*> Renderer::WorldDrawOrder(const Scene& scene, uint32_t mask) {
    std::vector<RenderItem*> out;
    for (auto& [item, layer] : BuildOrder(scene, nullptr))
        if (mask & (1u << layer)) out.push_back(item);
    return out;
}

void Renderer::Render(Scene& scene, DrawDevice& device) {
    stats_ = {};
    pictures_.NextFrame();
    texts_.NextFrame();
    const std::vector<Canvas*> canvases = RootCanvases(scene);
    LayoutCanvases(canvases);

    std::vector<Camera*> cameras;
    auto order = BuildOrder(scene, &cameras);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    size_t cover = canvases.size();
    for (size_t i = 0; i < canvases.size(); ++i)
        if (canvases[i]->coversScreen) cover = i;

    device.Begin(emptyColor);
    if (cover == canvases.size()) {
        underCoverSettled_ = false;
        DrawWorld(cameras, order, device, nullptr);
        for (Canvas* canvas : canvases) DrawCanvas(*canvas, device);
    } else {
        // Drawn on the device itself, so that its own copies of the pictures are made too; the
        // cover then paints over all of it.
        // Once a whole pass has found nothing new, a pass every few frames keeps up with what
        // appears under the cover.
        if (!underCoverSettled_ || ++underCoverFrame_ % kSettledPassEvery == 0) {
            const int64_t before = pictures_.Rasterisations() + texts_.Renders();
            const double deadline = Now() + kUnderCoverSeconds;
            DrawWorld(cameras, order, device, &deadline);
            size_t drawn = 0;
            for (; drawn < cover && Now() < deadline; ++drawn) DrawCanvas(*canvases[drawn], device);
            underCoverSettled_ =
                drawn == cover && Now() < deadline && pictures_.Rasterisations() + texts_.Renders() == before;
        }
        stats_ = {};
        for (size_t i = cover; i < canvases.size(); ++i) DrawCanvas(*canvases[i], device);
    }
    device.End();
}

void Renderer::DrawWorld(const std::vector<Camera*>& cameras,
                         const std::vector<std::pair<RenderItem*, int>>& order, DrawDevice& device,
                         const double* deadline) {
    const float W = static_cast<float>(device.Width()), H = static_cast<float>(device.Height());
    for (Camera* cam : cameras) {
        ++stats_.cameras;
        WorldView view;
        view.device = &device;
        view.pictures = &pictures_;
        view.texts = &texts_;
        view.viewport = {cam->viewport[0] * W, H - (cam->viewport[1] + cam->viewport[3]) * H,
                         cam->viewport[2] * W, cam->viewport[3] * H};
        view.ppu = cam->PixelsPerUnit({W, H});
        view.center = cam->transform().Position2D();
        const Vec2 half{view.viewport.w / view.ppu * 0.5f, view.viewport.h / view.ppu * 0.5f};
        view.worldMin = view.center - half;
        view.worldMax = view.center + half;
        const bool partial =
            cam->viewport[0] != 0 || cam->viewport[1] != 0 || cam->viewport[2] != 1 || cam->viewport[3] != 1;
        if (partial) device.SetClip(&view.viewport);
        if (cam->clearBackground) device.Fill(view.viewport, cam->backgroundColor);
        for (auto& [item, layer] : order) {
            if (!(cam->cullingMask & (1u << layer))) continue;
            if (deadline && Now() > *deadline) break;
            ++stats_.worldItems;
            item->Draw(view);
        }
        if (partial) device.SetClip(nullptr);
    }
}

void Renderer::DrawCanvas(Canvas& canvas, DrawDevice& device) {
    const Vec2 screen = canvas.ScreenSize();
    if (screen.x <= 0 || screen.y <= 0) return;
    // The device may differ from the screen the layout was made for (a screenshot size).
    const float sx = device.Width() / screen.x, sy = device.Height() / screen.y;
    UiDrawContext ctx;
    ctx.device = &device;
    ctx.pictures = &pictures_;
    ctx.texts = &texts_;
    ctx.textScale = canvas.textScale;
    const PixelRect deviceRect{0, 0, static_cast<float>(device.Width()), static_cast<float>(device.Height())};
    DrawWidgets(canvas.Owner(), canvas.RootSpace(), ctx, canvas.ScaleFactor(), sx, sy, screen.y, deviceRect,
                stats_.widgets);
}

}  // namespace engine
