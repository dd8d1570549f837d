/*
 * Picks a landing point by trying candidates in a fixed order and returning the first one that the
 * feet fit on and can reach in a straight line. The start is first snapped to walkable ground, and
 * the turned and shortened throws are measured from that snapped point, not from the given source.
 * Nothing is kept between calls.
 */
#include "world/DropLanding.h"

#include <cmath>
#include <optional>

#include "world/Walkability.h"

namespace drop_landing {

namespace {

constexpr float kPi = 3.14159265f;

engine::Vec2 Turned(engine::Vec2 v, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

/// The nearest point to `p` where the feet fit: rings 0.1 apart out to a unit, 16 points each.
std::optional<engine::Vec2> NearestFree(const Walkability& walk, engine::Vec2 p) {
    if (walk.Free(p)) return p;
    constexpr int kRings = 10;
    constexpr int kPoints = 16;
    for (int r = 1; r <= kRings; ++r)
        for (int i = 0; i < kPoints; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / kPoints;
            const engine::Vec2 q =
                p + engine::Vec2{std::cos(a), std::sin(a)} * (0.1f * static_cast<float>(r));
            // Rings are tried from the inside out, so "nearest" holds only to the 0.1 step between
            // them.
            if (walk.Free(q)) return q;
        }
    return std::nullopt;
}

}  // namespace

engine::Vec2 Landing(const Walkability& walk, engine::Vec2 source, engine::Vec2 wanted) {
    if (!walk.HasFeet()) return wanted;
    const std::optional<engine::Vec2> from = NearestFree(walk, source);
    if (!from) return wanted;
    auto reachable = [&](engine::Vec2 p) { return walk.Free(p) && walk.Clear(*from, p); };
    if (reachable(wanted)) return wanted;
    const engine::Vec2 throwWay = wanted - *from;
    for (int k = 1; k <= 4; ++k)
        for (int side : {1, -1}) {
            if (k == 4 && side < 0) continue;  // straight back is one direction
            // k = 1 tries +45° then -45°, k = 2 tries ±90°, k = 3 tries ±135°, and k = 4 tries
            // 180° once.
            const engine::Vec2 p = *from + Turned(throwWay, static_cast<float>(side * k) * kPi / 4);
            if (reachable(p)) return p;
        }
    for (float part : {0.75f, 0.5f, 0.25f}) {
        const engine::Vec2 p = *from + throwWay * part;
        if (reachable(p)) return p;
    }
    return *from;
}

}  // namespace drop_landing
