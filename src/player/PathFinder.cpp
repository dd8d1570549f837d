#include "player/PathFinder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <queue>
#include <unordered_map>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "player/Player.h"
#include "world/Walkability.h"

using engine::SceneObject;
using engine::Vec2;

float PathFinder::DistanceToColliders(const SceneObject& o, Vec2 p) {
    float best = std::numeric_limits<float>::infinity();
    for (const engine::Collider* c : o.GetComponentsInChildren<engine::Collider>()) {
        if (!c->IsActiveAndEnabled()) continue;
        for (const engine::ColliderShape& s : c->WorldShapes()) {
            float d = 0;
            if (s.kind == engine::ColliderShape::Kind::Circle) {
                d = std::max(0.f, Vec2::Distance(s.center, p) - s.radius);
            } else {
                // Into the box's own frame, then to its nearest point.
                const Vec2 v = p - s.center;
                const float cs = std::cos(-s.angle), sn = std::sin(-s.angle);
                const Vec2 local{v.x * cs - v.y * sn, v.x * sn + v.y * cs};
                const Vec2 outside{std::max(0.f, std::fabs(local.x) - s.halfExtents.x),
                                   std::max(0.f, std::fabs(local.y) - s.halfExtents.y)};
                d = outside.Length();
            }
            best = std::min(best, d);
        }
    }
    return best;
}

std::vector<Vec2> PathFinder::FindPath(const Player& player, Vec2 from, Vec2 to,
                                       const SceneObject* goalObject) {
    // What blocks the player's feet, for planning: everything but the goal object's colliders.
    const Walkability walk(player.Owner(), Walkability::kPlanningMargin, goalObject);
    if (walk.Clear(from, to)) return {to};

    // A* over a grid of quarter cells anchored at `from`, 8 neighbours without cutting corners,
    // within a box around both ends. The goal counts as reached a little inside the arrival
    // distance of `to` (an object standing on blocking cells is reached from beside them).
    constexpr float kStep = 0.25f;
    constexpr float kMargin = 30.f;
    constexpr float kReach = kArriveDistance - 0.02f;
    constexpr size_t kMaxExpanded = 400000;
    const Vec2 lo{std::min(from.x, to.x) - kMargin, std::min(from.y, to.y) - kMargin};
    const Vec2 hi{std::max(from.x, to.x) + kMargin, std::max(from.y, to.y) + kMargin};
    auto key = [](int x, int y) { return (static_cast<int64_t>(x) << 32) ^ static_cast<uint32_t>(y); };
    auto pos = [&](int x, int y) { return Vec2{from.x + x * kStep, from.y + y * kStep}; };

    struct Node {
        float g = 0;
        int64_t parent = 0;
        bool closed = false;
        bool hasParent = false;
    };
    std::unordered_map<int64_t, Node> nodes;
    std::unordered_map<int64_t, bool> free;
    // A player pressed against a wall (pushed by an animal, or at the edge of a collider) stands
    // where its feet already touch something; the cells close by count as free where half the
    // feet fit, so that the path can lead out of the touch, but never through what is touched
    // (a stone's base is thinner than the way out).
    const bool startTouches = !walk.Free(from);
    const Walkability narrow(player.Owner(), -0.5f * walk.FeetRadius(), goalObject);
    constexpr float kEscapeRadius = 0.6f;
    auto isFree = [&](int x, int y) {
        const int64_t k = key(x, y);
        auto it = free.find(k);
        if (it != free.end()) return it->second;
        const Vec2 p = pos(x, y);
        const bool inBox = p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
        const bool ok =
            inBox &&
            ((startTouches && Vec2::Distance(p, from) <= kEscapeRadius && narrow.Free(p)) || walk.Free(p));
        free.emplace(k, ok);
        return ok;
    };
    float goalSpan = 0;
    if (goalObject)
        for (const engine::Collider* c : goalObject->GetComponentsInChildren<engine::Collider>()) {
            const engine::Bounds b = c->GetBounds();
            goalSpan = std::max(goalSpan, Vec2::Distance(b.center.xy(), to) + b.extents.xy().Length());
        }
    // An object standing on blocking cells is reached beside them, where the trigger touches it.
    auto reached = [&](Vec2 p) {
        return Vec2::Distance(p, to) <= kReach ||
               (goalObject && DistanceToColliders(*goalObject, p) <= kTouchReach);
    };
    auto h = [&](Vec2 p) { return std::max(0.f, Vec2::Distance(p, to) - kReach - goalSpan); };

    struct Open {
        float f;
        int x, y;
        bool operator>(const Open& o) const { return f > o.f; }
    };
    std::priority_queue<Open, std::vector<Open>, std::greater<Open>> open;
    nodes[key(0, 0)] = Node{};
    free[key(0, 0)] = true;  // where the player stands
    open.push({h(from), 0, 0});
    size_t expanded = 0;
    while (!open.empty() && expanded < kMaxExpanded) {
        const Open cur = open.top();
        open.pop();
        const int64_t ck = key(cur.x, cur.y);
        Node& node = nodes[ck];
        if (node.closed) continue;
        node.closed = true;
        ++expanded;
        const Vec2 here = pos(cur.x, cur.y);
        if (reached(here)) {
            // Back along the parents, then the corners only (every straight stretch kept clear).
            std::vector<Vec2> cells{here};
            for (const Node* n = &node; n->hasParent;) {
                const int64_t pk = n->parent;
                const int px = static_cast<int>(pk >> 32);
                const int py = static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(pk)));
                cells.push_back(pos(px, py));
                n = &nodes[pk];
            }
            std::reverse(cells.begin(), cells.end());
            if (walk.Clear(here, to)) cells.push_back(to);
            std::vector<Vec2> path;
            Vec2 at = from;
            size_t i = 1;
            constexpr size_t kLookAhead = 48;  // cells; keeps the smoothing linear in the path
            while (i < cells.size()) {
                size_t far = i;
                for (size_t j = std::min(cells.size() - 1, i + kLookAhead); j > i; --j)
                    if (walk.Clear(at, cells[j])) {
                        far = j;
                        break;
                    }
                path.push_back(cells[far]);
                at = cells[far];
                i = far + 1;
            }
            // Reached where the player stands: `to` itself only when the feet fit there.
            if (path.empty()) path.push_back(cells.back());
            return path;
        }
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                if (dx == 0 && dy == 0) continue;
                const int nx = cur.x + dx, ny = cur.y + dy;
                if (!isFree(nx, ny)) continue;
                if (dx != 0 && dy != 0 && (!isFree(cur.x + dx, cur.y) || !isFree(cur.x, cur.y + dy)))
                    continue;
                const float g = node.g + ((dx != 0 && dy != 0) ? 1.41421356f : 1.f) * kStep;
                const int64_t nk = key(nx, ny);
                auto it = nodes.find(nk);
                if (it != nodes.end() && (it->second.closed || it->second.g <= g)) continue;
                Node next;
                next.g = g;
                next.parent = ck;
                next.hasParent = true;
                nodes[nk] = next;
                open.push({g + h(pos(nx, ny)), nx, ny});
            }
    }
    return {};
}
