#pragma once
// The world's drawn items in drawing order, kept from frame to frame. The tree is walked again
// only when the scene's hierarchy stamp says that something was made, moved, switched on or off
// or destroyed; otherwise a frame reads the kept items' sort keys (sorting order, y, layer)
// afresh and re-sorts the kept lists, which are nearly in order already.
// Items sort by sorting order, then by world y (lower y in front), then hierarchy order; a
// SortingGroup sorts its whole subtree as one item. Objects under an overlay root (a canvas) are
// widgets, not here.
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Scene;
class RenderItem;
class Camera;

class DrawList {
  public:
    /// An item with its object's layer, in drawing order (first drawn first).
    using Order = std::vector<std::pair<RenderItem*, int>>;

    DrawList();
    ~DrawList();
    DrawList(const DrawList&) = delete;
    DrawList& operator=(const DrawList&) = delete;

    /// Brings the order up to date with the scene (a walk of the tree only when it changed).
    void Update(const Scene& scene);
    const Order& Items() const { return order_; }
    /// The active cameras in tree order.
    const std::vector<Camera*>& Cameras() const { return cameras_; }
    /// How often Update walked the tree.
    int64_t Walks() const { return walks_; }

    /// The order from a walk of the whole tree, nothing kept; with `cameras`, the active cameras
    /// in tree order too.
    static Order Walk(const Scene& scene, std::vector<Camera*>* cameras = nullptr);

    struct Node;

  private:
    std::vector<Node> roots_;
    std::vector<Camera*> cameras_;
    Order order_;
    const Scene* scene_ = nullptr;
    uint64_t stamp_ = 0;
    int64_t walks_ = 0;
};

}  // namespace engine
