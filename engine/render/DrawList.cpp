#include "engine/render/DrawList.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderItem.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/render/SortingGroup.h"

namespace engine {

// A drawn item, or a sorting group with its members.
struct DrawList::Node {
    int order = 0;
    float y = 0;
    size_t seq = 0;  // place in the tree walk
    RenderItem* item = nullptr;
    SortingGroup* group = nullptr;
    int layer = 0;
    std::vector<Node> children;  // a sorting group's members
};

namespace {

using Node = DrawList::Node;

// What the walk needs to know of a component, worked out with casts once per component and kept
// in its kind cache (casting every component of every object each walk showed in busy frames).
enum Kind : uint8_t { kKnown = 1, kSortingGroup = 2, kOverlayRoot = 4, kCamera = 8, kRenderItem = 16 };

uint8_t KindsOf(const Component& c) {
    uint8_t kinds = c.KindCache();
    if (kinds & kKnown) return kinds;
    kinds = kKnown;
    if (dynamic_cast<const SortingGroup*>(&c)) kinds |= kSortingGroup;
    if (dynamic_cast<const OverlayRoot*>(&c)) kinds |= kOverlayRoot;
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
        bool isOverlayRoot = false;
        for (auto& c : o.Components()) {
            if (!c->Enabled()) continue;
            const uint8_t kinds = KindsOf(*c);
            if (!group && (kinds & kSortingGroup)) group = static_cast<SortingGroup*>(c.get());
            if (kinds & kOverlayRoot) isOverlayRoot = true;
            if (cameras && (kinds & kCamera)) cameras->push_back(static_cast<Camera*>(c.get()));
        }
        if (isOverlayRoot) return;  // widgets draw with their canvas, in the overlay
        std::vector<Node>* target = &into;
        if (group) {
            Node g;
            g.order = group->sortingOrder;
            g.y = o.transform().Position().y;
            g.seq = seq++;
            g.group = group;
            g.layer = o.Layer();
            into.push_back(std::move(g));
            target = &into.back().children;
        }
        for (auto& c : o.Components()) {
            if (!c->Enabled() || !(KindsOf(*c) & kRenderItem)) continue;
            auto* r = static_cast<RenderItem*>(c.get());
            Node n;
            n.order = r->sortingOrder;
            n.y = r->SortY();
            n.seq = seq++;
            n.item = r;
            n.layer = o.Layer();
            target->push_back(std::move(n));
        }
        for (auto& child : o.Children()) Visit(*child, *target);
    }
};

bool DrawnBefore(const Node& a, const Node& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.y != b.y) return a.y > b.y;  // higher up the screen is further away
    return a.seq < b.seq;
}

void Flatten(const std::vector<Node>& nodes, DrawList::Order& out) {
    for (const Node& n : nodes) {
        if (n.item)
            out.emplace_back(n.item, n.layer);
        else
            Flatten(n.children, out);
    }
}

void SortAll(std::vector<Node>& nodes) {
    std::sort(nodes.begin(), nodes.end(), DrawnBefore);
    for (Node& n : nodes)
        if (!n.item) SortAll(n.children);
}

// Reads the keys afresh and puts a kept list back in order. Frame to frame few items change
// places, so an insertion sort does it in one pass; past a few moves per item it hands over to a
// full sort. The keys with the walk's sequence are a total order: both give the one sorted order.
void Resort(std::vector<Node>& nodes) {
    for (Node& n : nodes) {
        if (n.item) {
            n.order = n.item->sortingOrder;
            n.y = n.item->SortY();
            n.layer = n.item->Owner().Layer();
        } else {
            n.order = n.group->sortingOrder;
            n.y = n.group->Owner().transform().Position().y;
            Resort(n.children);
        }
    }
    const size_t budget = 4 * nodes.size() + 16;
    size_t moves = 0;
    for (size_t i = 1; i < nodes.size(); ++i) {
        if (!DrawnBefore(nodes[i], nodes[i - 1])) continue;
        Node moving = std::move(nodes[i]);
        size_t j = i;
        do {
            nodes[j] = std::move(nodes[j - 1]);
            --j;
            ++moves;
        } while (j > 0 && DrawnBefore(moving, nodes[j - 1]));
        nodes[j] = std::move(moving);
        if (moves > budget) {
            std::sort(nodes.begin(), nodes.end(), DrawnBefore);
            return;
        }
    }
}

}  // namespace

DrawList::DrawList() = default;
DrawList::~DrawList() = default;

DrawList::Order DrawList::Walk(const Scene& scene, std::vector<Camera*>* cameras) {
    Collector c{cameras};
    std::vector<Node> roots;
    for (auto& r : scene.Roots()) c.Visit(*r, roots);
    SortAll(roots);
    Order out;
    Flatten(roots, out);
    return out;
}

void DrawList::Update(const Scene& scene) {
    if (scene_ != &scene || stamp_ != scene.HierarchyStamp()) {
        scene_ = &scene;
        stamp_ = scene.HierarchyStamp();
        ++walks_;
        roots_.clear();
        cameras_.clear();
        Collector c{&cameras_};
        for (auto& r : scene.Roots()) c.Visit(*r, roots_);
        SortAll(roots_);
    } else {
        Resort(roots_);
    }
    order_.clear();
    Flatten(roots_, order_);
}

}  // namespace engine
