/*
 * Binds the template fields of PathFollower to its public values, so that a component can be
 * filled from JSON. Most fields go straight through the FieldReader. The two helpers cover the
 * values that need checks of their own, a list of points and a named loop type, and report bad
 * input on the field it came from.
 */
#include "engine/motion/MotionComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/TemplateLoader.h"
#include "engine/motion/PathFollower.h"

namespace engine {

namespace {

// Collects into a local list and moves it over only at the end, so one bad entry leaves `out` as
// it was instead of half filled.
void ReadPoints(FieldReader& f, const char* name, std::vector<Vec2>& out) {
    const Json& raw = f.Raw(name);
    if (raw.is_null()) return;
    if (!raw.is_array()) {
        f.Error(name, "expected a list of [x, y] points");
        return;
    }
    std::vector<Vec2> points;
    for (const Json& p : raw) {
        // Numbers after the second are ignored: [1, 2, 9] reads as (1, 2), while [1] is an error.
        if (!p.is_array() || p.size() < 2 || !p[0].is_number() || !p[1].is_number()) {
            f.Error(name, "expected a list of [x, y] points");
            return;
        }
        points.push_back({p[0].get<float>(), p[1].get<float>()});
    }
    out = std::move(points);
}

void ReadLoopType(FieldReader& f, const char* name, PathFollower::LoopType& out) {
    if (!f.Has(name)) return;
    std::string value;
    f.Read(name, value);
    // The comparison is case-sensitive: "loop" is reported and leaves `out` unchanged.
    if (value == "Once")
        out = PathFollower::LoopType::Once;
    else if (value == "Loop")
        out = PathFollower::LoopType::Loop;
    else if (value == "PingPong")
        out = PathFollower::LoopType::PingPong;
    else
        f.Error(name, "expected \"Once\", \"Loop\" or \"PingPong\", got \"" + value + "\"");
}

}  // namespace

void RegisterMotionComponents(ComponentRegistry& registry) {
    registry.Register<PathFollower>("PathFollower", [](PathFollower& c, FieldReader& f) {
        f.ReadRefList("waypoints", c.waypoints);
        ReadPoints(f, "points", c.points);
        f.Read("speed", c.speed);
        f.Read("waitTime", c.waitTime);
        ReadLoopType(f, "loopType", c.loopType);
        f.Read("playOnStart", c.playOnStart);
    });
}

}  // namespace engine
