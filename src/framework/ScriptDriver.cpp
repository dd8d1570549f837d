/*
 * Plays a text script against the running game: the text becomes a list of commands, and a frame
 * hook carries out the current one a step at a time. Parsing is all or nothing, so a bad line
 * stops the script before anything runs. At run time index_ picks the command, phase_ tells how
 * far it has got, and startTime_ is the base for durations and timeouts; they are set afresh when
 * a command begins. Walking commands plan a path around blocking colliders and steer along it,
 * through the on-screen joystick if there is one and straight through the player if not. Steering,
 * taps and drags share one finger, so the steering touch is lifted before the next command starts.
 */
#include "framework/ScriptDriver.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <queue>
#include <sstream>
#include <unordered_map>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "framework/GameLanuncher.h"
#include "framework/ScriptFile.h"
#include "player/InputService.h"
#include "player/JoystickRoot.h"
#include "player/Player.h"
#include "ui/UIBase.h"

using engine::SceneObject;
using engine::Vec2;

// ---- parsing ---------------------------------------------------------------------------------

namespace {

std::vector<std::string> Tokens(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    std::string t;
    while (in >> t) out.push_back(t);
    return out;
}

// Strips blanks and line ends at both sides, including the '\r' that std::getline leaves on lines
// ending in "\r\n"; a line of blanks alone becomes empty and is skipped by the parser.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

/// A finite number written whole ("1.5", "-2", "3e-1"); nothing for anything else.
std::optional<float> Number(const std::string& s) {
    if (s.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // Three refusals: errno is set when the value does not fit a double, an end pointer short of
    // the last character means trailing text ("1.5s"), and isfinite rejects "inf" and "nan", which
    // strtod itself accepts. errno is cleared beforehand because strtod leaves it alone on
    // success.
    if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return static_cast<float>(v);
}

/// Where a comment begins: a '#' at the start of the line or after a blank ('tap NAME#2' is no
/// comment).
size_t CommentStart(const std::string& line) {
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return i;
    return std::string::npos;
}

// Joins the tokens from `from` up to but not including `to` with single blanks, so a name written
// with several blanks in a row comes out with one.
std::string Join(const std::vector<std::string>& t, size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i < to; ++i) out += (out.empty() ? "" : " ") + t[i];
    return out;
}

}  // namespace

/// `drag NAME V1 V2 ... SECONDS`: the name, then at least two normalised values (the path the
/// finger takes within one press), then the seconds for the whole path. The name runs up to the
/// numbers at the end of the line, so `drag NAME FROM TO SECONDS` reads as before.
template <typename Fail, typename NumberFn>
bool ParseDrag(const std::vector<std::string>& t, ScriptCommand& c, Fail&& fail, NumberFn&& number) {
    const size_t n = t.size();
    // Walks back over the numbers at the end, but never past t[1], so at least one word is left
    // for the name. 'drag Music Volume 0.2 0.9 1' has n = 6 and stops at first = 3: the name is
    // "Music Volume", the values are 0.2 and 0.9, and the seconds are 1. A name that itself ends
    // in a number loses that number to the values.
    size_t first = n;
    while (first > 2 && Number(t[first - 1])) --first;
    if (n < 5 || n - first < 3) {
        fail("usage: drag NAME V1 V2 ... SECONDS (at least two values from 0 to 1, then the seconds)");
        return false;
    }
    c.kind = ScriptCommand::Kind::Drag;
    c.name = Join(t, 1, first);
    c.path.clear();
    // Stops one short of the end, because the last number is the duration and may be above 1.
    for (size_t i = first; i + 1 < n; ++i) {
        float v = 0;
        if (!number(i, "a value", v, true)) return false;
        if (v > 1) {
            fail("the values are normalised positions from 0 to 1, not '" + t[i] + "'");
            return false;
        }
        c.path.push_back(v);
    }
    if (!number(n - 1, "SECONDS", c.seconds, true)) return false;
    // The two ends are kept beside the full path; StepDrag falls back on them when a command
    // carries no path.
    c.from = c.path.front();
    c.to = c.path.back();
    return true;
}

// Reads the whole text or nothing: the first bad line fills `error` and drops the commands read so
// far. Text with only blank lines and comments gives an empty list, which is not an error. Line
// numbers count every line, skipped ones too, so they match what an editor shows.
std::optional<std::vector<ScriptCommand>> ParseScript(const std::string& text, std::string& error) {
    std::vector<ScriptCommand> out;
    std::istringstream lines(text);
    std::string raw;
    int lineNo = 0;
    using Kind = ScriptCommand::Kind;
    while (std::getline(lines, raw)) {
        ++lineNo;
        const std::string line = Trim(raw.substr(0, CommentStart(raw)));
        if (line.empty()) continue;
        const auto t = Tokens(line);
        ScriptCommand c;
        c.line = lineNo;
        c.text = line;
        const std::string& word = t[0];
        // Returns nullopt so that a branch can report and leave in one statement. ParseDrag
        // ignores that result and returns false instead.
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + " (" + line + "): " + why;
            return std::nullopt;
        };
        // Reads t[i] without a bounds check, so each branch has to test the token count first. On
        // failure it sets the error itself, and the caller only has to return.
        auto number = [&](size_t i, const char* what, float& outValue, bool nonNegative) -> bool {
            auto v = Number(t[i]);
            if (!v || (nonNegative && *v < 0)) {
                error = "line " + std::to_string(lineNo) + " (" + line + "): " + what + " must be a" +
                        (nonNegative ? " number of 0 or more" : " number") + ", not '" + t[i] + "'";
                return false;
            }
            outValue = *v;
            return true;
        };
        const size_t n = t.size();
        if (word == "wait") {
            if (n != 2) return fail("usage: wait SECONDS");
            c.kind = Kind::Wait;
            if (!number(1, "SECONDS", c.seconds, true)) return std::nullopt;
        } else if (word == "move") {
            if (n != 4) return fail("usage: move DX DY SECONDS");
            c.kind = Kind::Move;
            if (!number(1, "DX", c.direction.x, false) || !number(2, "DY", c.direction.y, false) ||
                !number(3, "SECONDS", c.seconds, true))
                return std::nullopt;
            // The joystick always hands on a unit direction, whatever the drag distance.
            c.direction = c.direction.Normalized();
        } else if (word == "goto") {
            if (n < 2) return fail("usage: goto NAME");
            c.kind = Kind::Goto;
            c.name = Join(t, 1, n);
        } else if (word == "near") {
            if (n != 2) return fail("usage: near TAG | near layer:N");
            c.kind = Kind::Near;
            // 'near layer:3' skips the six characters of the prefix and stores 3. FindWalkGoal
            // takes a layer of 0 or more as the sign to match by layer, and matches by tag
            // otherwise.
            if (t[1].rfind("layer:", 0) == 0) {
                auto v = Number(t[1].substr(6));
                if (!v || *v != std::floor(*v) || *v < 0 || *v > 15)
                    return fail("the layer must be a whole number from 0 to 15, not '" + t[1].substr(6) +
                                "'");
                c.layer = static_cast<int>(*v);
            } else {
                c.name = t[1];
            }
        } else if (word == "tap") {
            if (n < 2) return fail("usage: tap NAME[#K]");
            c.kind = Kind::Tap;
            c.name = Join(t, 1, n);
            // 'tap Slot#2' becomes the name "Slot" with index 2, counted from 1. The last '#' is
            // the one that splits, so a name may hold others, but a name with any '#' in it must
            // end in a number.
            if (const size_t hash = c.name.rfind('#'); hash != std::string::npos) {
                auto k = Number(c.name.substr(hash + 1));
                if (!k || *k != std::floor(*k) || *k < 1 || *k > 999)
                    return fail("after '#' comes which widget of that name, a whole number from 1, not '" +
                                c.name.substr(hash + 1) + "'");
                c.index = static_cast<int>(*k);
                c.name.resize(hash);
            }
        } else if (word == "key") {
            engine::Key k;
            if (n != 2) return fail("usage: key NAME");
            if (!engine::KeyFromName(t[1], k))
                return fail("unknown key '" + t[1] +
                            "' (letters, digits, Space, Enter, Escape, Tab, Left, ...)");
            // The key is held as a plain int in the command, and StepKey casts it back to
            // engine::Key.
            c.kind = Kind::Key;
            c.key = static_cast<int>(k);
        } else if (word == "drag") {
            if (!ParseDrag(t, c, fail, number)) return std::nullopt;
        } else if (word == "focus") {
            if (n != 2 || (t[1] != "lost" && t[1] != "gained")) return fail("usage: focus lost|gained");
            c.kind = Kind::Focus;
            c.flag = t[1] == "gained";
        } else if (word == "pause") {
            if (n != 2 || (t[1] != "on" && t[1] != "off")) return fail("usage: pause on|off");
            c.kind = Kind::Pause;
            c.flag = t[1] == "on";
        } else if (word == "quit") {
            if (n != 1) return fail("usage: quit");
            c.kind = Kind::Quit;
        } else {
            return fail("unknown command '" + word +
                        "' (wait, move, goto, near, tap, key, drag, focus, pause, quit)");
        }
        out.push_back(std::move(c));
    }
    return out;
}

// Reading and parsing both report through `error`, so nullopt is the one sign of failure that a
// caller has to test.
std::optional<std::vector<ScriptCommand>> ScriptDriver::Load(const std::string& path, std::string& error) {
    std::optional<std::string> text = ScriptFile::Read(path, error);
    if (!text) return std::nullopt;
    auto commands = ParseScript(*text, error);
    // The bad line is quoted in the message: its bytes come from outside.
    if (!commands) error = engine::Printable(error, 1000);
    return commands;
}

// ---- paths -----------------------------------------------------------------------------------

namespace {

/// What blocks the player's feet, for planning: the solid colliders the feet meet, except the
/// player's own, moving bodies (animals step aside) and the goal object's.
class Walkability {
  public:
    // Works out once which layers can stop the feet and where the feet sit relative to the
    // player's position. The offset lets path points be player positions while the tests are made
    // at the feet. The object keeps references to the player and the goal, so it must not outlive
    // them; FindPath makes a new one for each search.
    Walkability(const Player& player, const SceneObject* goal) : player_(player), goal_(goal) {
        world_ = engine::PhysicsWorld::Of(player.GetScene());
        const int layer = player.Owner().Layer();
        mask_ = world_ ? world_->LayerCollisionMask(layer) : 0;
        // A contact needs the agreement of the layer matrix and of the feet collider's own mask,
        // so the two are combined.
        if (engine::Collider* feet = player.Feet()) {
            mask_ &= feet->layerMask;
            feetOffset_ = feet->GetBounds().center.xy() - player.transform().Position2D();
        }
        layerBit_ = engine::LayerBit(layer);
        // A little room, so that the path keeps clear of corners the body would catch on.
        radius_ = player.FeetRadius() + 0.05f;
    }

    // Whether the player could stand at p. Without a physics world nothing blocks, so every point
    // is free.
    bool Free(Vec2 p) const {
        if (!world_) return true;
        for (engine::Collider* c : world_->OverlapCircleAll(p + feetOffset_, radius_, mask_)) {
            // The query mask covers only the player's side of the layer rules; the other collider
            // may still exclude the player's layer by its own mask. Triggers never stop a body.
            if (c->isTrigger || (c->layerMask & layerBit_) == 0) continue;
            const engine::Rigidbody2D* body = c->AttachedRigidbody();
            if (body && &body->Owner() == &player_.Owner()) continue;
            if (body && body->bodyType == engine::BodyType::Dynamic) continue;
            // Without this exception a solid goal would block the very cells that lead up to it,
            // and the straight walk to it could never be clear.
            if (goal_ && IsWithin(c->Owner(), *goal_)) continue;
            return false;
        }
        return true;
    }

    /// The straight walk from a to b stays clear.
    bool Clear(Vec2 a, Vec2 b) const {
        const float d = Vec2::Distance(a, b);
        // Samples at most 0.1 apart: a distance of 0.35 gives 4 steps. At least one step is made,
        // so equal ends still test b. The start a is never tested, which lets a walk begin where
        // the feet already touch something.
        const int steps = std::max(1, static_cast<int>(std::ceil(d / 0.1f)));
        for (int i = 1; i <= steps; ++i)
            if (!Free(a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps)))) return false;
        return true;
    }

  private:
    static bool IsWithin(const SceneObject& o, const SceneObject& root) {
        for (const SceneObject* p = &o; p; p = p->Parent())
            if (p == &root) return true;
        return false;
    }

    const Player& player_;
    const SceneObject* goal_;
    engine::PhysicsWorld* world_ = nullptr;
    engine::LayerMask mask_ = 0;
    engine::LayerMask layerBit_ = 0;
    Vec2 feetOffset_;
    float radius_ = 0.25f;
};

}  // namespace

// Distance from p to the nearest enabled collider of the object or its children, 0 when p is
// inside one. An object without such a collider gives infinity, so a comparison with a reach
// simply fails.
float ScriptDriver::DistanceToColliders(const SceneObject& o, Vec2 p) {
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
                // Turning by the negative angle undoes the box's rotation. With half extents (1,
                // 0.5) and a local point (1.3, -0.9), the point lies (0.3, 0.4) outside, a
                // distance of 0.5.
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

// Returns the points to walk through in order, without the start, or an empty list when no way was
// found. The last point need not be `to`: for an object on blocked ground it is a cell close
// enough to count as arrived.
std::vector<Vec2> ScriptDriver::FindPath(const Player& player, Vec2 from, Vec2 to,
                                         const SceneObject* goalObject) {
    const Walkability walk(player, goalObject);
    // Most of the search is needless on open ground, so the straight line is tried first and
    // returned as a single point.
    if (walk.Clear(from, to)) return {to};

    // A* over a grid of quarter cells anchored at `from`, 8 neighbours without cutting corners,
    // within a box around both ends. The goal counts as reached a little inside the arrival
    // distance of `to` (an object standing on blocking cells is reached from beside them).
    constexpr float kStep = 0.25f;
    // Cells beyond this margin count as blocked, which keeps a search for a closed-off goal from
    // spreading without end; kMaxExpanded bounds the work inside the box.
    constexpr float kMargin = 30.f;
    constexpr float kReach = kArriveDistance - 0.02f;
    constexpr size_t kMaxExpanded = 400000;
    const Vec2 lo{std::min(from.x, to.x) - kMargin, std::min(from.y, to.y) - kMargin};
    const Vec2 hi{std::max(from.x, to.x) + kMargin, std::max(from.y, to.y) + kMargin};
    // Packs the cell into one number, x in the upper 32 bits and y in the lower. y goes through
    // uint32_t so that a negative value does not spread its sign bits over x.
    auto key = [](int x, int y) { return (static_cast<int64_t>(x) << 32) ^ static_cast<uint32_t>(y); };
    auto pos = [&](int x, int y) { return Vec2{from.x + x * kStep, from.y + y * kStep}; };

    struct Node {
        float g = 0;
        int64_t parent = 0;
        bool closed = false;
        bool hasParent = false;
    };
    std::unordered_map<int64_t, Node> nodes;
    // Remembers the answer for each cell, because a cell is asked about from up to eight
    // neighbours and again for diagonal steps, and each fresh answer costs a physics query.
    std::unordered_map<int64_t, bool> free;
    // A player pressed against a wall (pushed by an animal, or at the edge of a collider) stands
    // where its feet already touch something; the cells close by count as free, so that the
    // path can lead out.
    const bool startTouches = !walk.Free(from);
    constexpr float kEscapeRadius = 0.6f;
    auto isFree = [&](int x, int y) {
        const int64_t k = key(x, y);
        auto it = free.find(k);
        if (it != free.end()) return it->second;
        const Vec2 p = pos(x, y);
        const bool inBox = p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
        const bool ok = inBox && ((startTouches && Vec2::Distance(p, from) <= kEscapeRadius) || walk.Free(p));
        free.emplace(k, ok);
        return ok;
    };
    // The furthest that the goal's colliders can reach from `to`: a collider centred there with
    // extents (3, 4) gives 5. The estimate below is lowered by this, since the search may end at
    // the edge of a large object long before its centre.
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
    // The remaining distance as the crow flies, less what need not be walked, and never below 0.
    // Raising this estimate makes the search faster but can make it settle for a longer way.
    auto h = [&](Vec2 p) { return std::max(0.f, Vec2::Distance(p, to) - kReach - goalSpan); };

    struct Open {
        float f;
        int x, y;
        // std::priority_queue puts the largest element on top; with std::greater and this operator
        // the cell with the smallest f comes out first.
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
        // The reference stays valid while neighbours are added below, because std::unordered_map
        // does not move its elements when it grows. Another container might break this.
        Node& node = nodes[ck];
        // A cell is pushed again whenever a shorter way to it turns up, and the older entries stay
        // in the queue. The first one popped closes the cell, and the later ones are dropped here.
        if (node.closed) continue;
        node.closed = true;
        ++expanded;
        const Vec2 here = pos(cur.x, cur.y);
        if (reached(here)) {
            // Back along the parents, then the corners only (every straight stretch kept clear).
            std::vector<Vec2> cells{here};
            // Only the start cell has no parent, so the walk back ends there and the start is
            // included as the last element before the reversal.
            for (const Node* n = &node; n->hasParent;) {
                const int64_t pk = n->parent;
                // Undoes the packing of key(): the upper half is x, and the lower half goes back
                // through int32_t to recover a negative y.
                const int px = static_cast<int>(pk >> 32);
                const int py = static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(pk)));
                cells.push_back(pos(px, py));
                n = &nodes[pk];
            }
            std::reverse(cells.begin(), cells.end());
            if (walk.Clear(here, to)) cells.push_back(to);
            std::vector<Vec2> path;
            Vec2 at = from;
            // Starts at 1 because cells[0] is where the player already stands.
            size_t i = 1;
            constexpr size_t kLookAhead = 48;  // cells; keeps the smoothing linear in the path
            while (i < cells.size()) {
                // Takes the furthest cell within the look-ahead that can be walked to in a
                // straight line. If none is clear, as may happen while leaving a wall the feet
                // touch, it goes one cell on, which the search has already accepted.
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
            // Empty only when the start cell itself already counts as reached; heading straight
            // for `to` then covers the rest.
            if (path.empty()) path.push_back(to);
            return path;
        }
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                if (dx == 0 && dy == 0) continue;
                const int nx = cur.x + dx, ny = cur.y + dy;
                if (!isFree(nx, ny)) continue;
                // A diagonal step needs both cells beside it free, or the body would clip the
                // corner between them.
                if (dx != 0 && dy != 0 && (!isFree(cur.x + dx, cur.y) || !isFree(cur.x, cur.y + dy)))
                    continue;
                const float g = node.g + ((dx != 0 && dy != 0) ? 1.41421356f : 1.f) * kStep;
                const int64_t nk = key(nx, ny);
                auto it = nodes.find(nk);
                // Skips a neighbour that is closed or already has a way at least as short;
                // otherwise the new record replaces the old one. A straight step costs 0.25 and a
                // diagonal one about 0.354.
                if (it != nodes.end() && (it->second.closed || it->second.g <= g)) continue;
                Node next;
                next.g = g;
                next.parent = ck;
                next.hasParent = true;
                nodes[nk] = next;
                open.push({g + h(pos(nx, ny)), nx, ny});
            }
    }
    // The open cells ran out or the limit was hit; callers see both as no path.
    return {};
}

// ---- running ---------------------------------------------------------------------------------

ScriptDriver::ScriptDriver(engine::Scene& scene, engine::Input& input, std::vector<ScriptCommand> commands)
    : scene_(scene), input_(input), commands_(std::move(commands)) {}

// The hook keeps a bare pointer to this driver, so the driver must stay alive and in place for as
// long as the app calls it.
void ScriptDriver::Attach(engine::App& app) {
    app.SetFrameHook([this](engine::App& a) { Frame(a); });
}

double ScriptDriver::Now() const {
    return scene_.time().time;
}

// Runs once per frame and gives the current command one step. At most one command ends per frame,
// and the next begins on the following frame, so commands are never merged into one input frame.
// After a failure or the end, finished_ makes it return at once.
void ScriptDriver::Frame(engine::App& app) {
    if (finished_) return;
    if (!started_) {
        // The script plays the game, so it starts once the game has started.
        const GameLanuncher* launcher = GameLanuncher::Ins;
        if (launcher && launcher->allProgramLoadDone) {
            started_ = true;
        } else {
            // With commands waiting, a game that never finishes loading ends the run, whatever
            // quitWhenDone_ says. An empty script has nothing to report and just keeps waiting.
            if (Now() > kLineTimeout && !commands_.empty()) {
                index_ = 0;
                Fail("the game had not finished starting after " +
                     std::to_string(static_cast<int>(kLineTimeout)) + " s");
                app.RequestQuit();
            }
            return;
        }
    }
    if (index_ < commands_.size()) {
        const ScriptCommand& c = commands_[index_];
        // Resets everything the commands share. The far negative lastReplan_ lets a walk plan on
        // its first frame, and StepWalk also reads it as the sign that no search has been made
        // yet.
        if (!begun_) {
            begun_ = true;
            startTime_ = Now();
            phase_ = 0;
            path_.clear();
            pathIndex_ = 0;
            lastReplan_ = -1e9;
            lastProgressTime_ = Now();
            if (Player* p = FindPlayer()) lastProgressPos_ = p->transform().Position2D();
        }
        const bool done = Step(c, app);
        // Checked before `done`, so a failed command is not logged as done and index_ stays on it.
        if (failed_) {
            ReleaseSteering();
            if (quitWhenDone_) app.RequestQuit();
            return;
        }
        if (done) Next();
    }
    // The finished_ test leaves out a script that ended through 'quit', which has already released
    // the steering and asked the app to quit.
    if (index_ >= commands_.size() && !finished_) {
        finished_ = true;
        ReleaseSteering();
        if (quitWhenDone_) app.RequestQuit();
    }
}

void ScriptDriver::Next() {
    if (index_ < commands_.size()) {
        // One line per command in the log, so that a play can be followed afterwards.
        const ScriptCommand& c = commands_[index_];
        // A long command text is cut to fit, since snprintf never writes past the buffer.
        char line[200];
        const Player* p = FindPlayer();
        const Vec2 at = p ? p->transform().Position2D() : Vec2{};
        std::snprintf(line, sizeof line, "script: line %d (%s) done at %.2f s, player at (%.2f, %.2f)",
                      c.line, c.text.c_str(), Now(), at.x, at.y);
        engine::Log::Info(line);
    }
    // The next command may be a tap or drag with the same finger, so the joystick hold has to end
    // first. Two moves in a row therefore press the joystick anew.
    ReleaseSteering();
    ++index_;
    begun_ = false;
}

void ScriptDriver::Stop() {
    if (finished_) return;
    const bool touchHeld = begun_ && phase_ == 1 && index_ < commands_.size() &&
                           (commands_[index_].kind == ScriptCommand::Kind::Tap ||
                            commands_[index_].kind == ScriptCommand::Kind::Drag);
    if (touchHeld) input_.PushTouchUp(kFinger, pointer_);
    ReleaseSteering();
    finished_ = true;
}

// Records the failure and stops the script, but does not leave the caller: each step has to return
// false itself afterwards. index_ is left alone so that the message can quote the command.
void ScriptDriver::Fail(const std::string& reason) {
    failed_ = true;
    finished_ = true;
    const ScriptCommand* c = index_ < commands_.size() ? &commands_[index_] : nullptr;
    error_ = c ? "line " + std::to_string(c->line) + " (" + c->text + "): " + reason : reason;
}

// Carries out one frame of the command and returns true once it is complete. False means either
// call again next frame or failed, and Frame tells these apart by failed_.
bool ScriptDriver::Step(const ScriptCommand& c, engine::App& app) {
    using Kind = ScriptCommand::Kind;
    const double elapsed = Now() - startTime_;
    switch (c.kind) {
        case Kind::Wait:
            // The small allowance keeps rounding in the summed frame times from costing an extra
            // frame. 'wait 0' is done in its first frame.
            return elapsed + 1e-6 >= c.seconds;
        case Kind::Move: {
            if (phase_ == 0) {
                // The walk's time starts once the joystick is in hand.
                if (!FindPlayer()) {
                    if (elapsed > kLineTimeout) Fail("there is no player to move");
                    return false;
                }
                // Only a joystick that exists but cannot be used holds the walk back. In a scene
                // with none, switchedOff stays false and Steer drives the player directly.
                bool switchedOff = false;
                Joystick(&switchedOff);
                if (switchedOff) {
                    if (elapsed > kLineTimeout) Fail("the joystick stayed switched off for 30 s");
                    return false;
                }
                phase_ = 1;
                startTime_ = Now();
            }
            // Once the walk has begun its clock is not stopped: if the joystick is switched off
            // midway, that time still counts towards the seconds.
            if (Now() - startTime_ + 1e-6 >= c.seconds) return true;
            Steer(c.direction);
            return false;
        }
        case Kind::Goto:
        case Kind::Near:
            return StepWalk(c);
        case Kind::Tap:
            return StepTap(c);
        case Kind::Key:
            return StepKey(c);
        case Kind::Drag:
            return StepDrag(c);
        case Kind::Focus:
            scene_.SendAppEvent({engine::AppEventKind::Focus, c.flag});
            return true;
        case Kind::Pause:
            scene_.SendAppEvent({engine::AppEventKind::Pause, c.flag});
            return true;
        case Kind::Quit:
            // An explicit quit closes the app even when quitWhenDone_ is off, and commands after
            // it are not run.
            finished_ = true;
            ReleaseSteering();
            app.RequestQuit();
            return true;
    }
    return true;
}

Player* ScriptDriver::FindPlayer() const {
    auto players = scene_.FindComponents<Player>();
    return players.empty() ? nullptr : players.front();
}

SceneObject* ScriptDriver::FindWalkGoal(const ScriptCommand& c, Player& player) const {
    if (c.kind == ScriptCommand::Kind::Goto) {
        // A command that carries an object follows that very object and has no goal while it is
        // inactive; otherwise the name is looked up again on each call.
        if (!c.object) return scene_.Find(c.name);
        return c.object->ActiveInHierarchy() ? c.object.Get() : nullptr;
    }
    const Vec2 from = player.transform().Position2D();
    SceneObject* best = nullptr;
    float bestDistance = 0;
    for (auto& root : scene_.Roots())
        root->VisitSubtree(false, [&](const SceneObject& o) {
            if (&o == &player.Owner()) return true;
            const bool match = c.layer >= 0 ? o.Layer() == c.layer : o.CompareTag(c.name);
            if (match) {
                const float d = Vec2::Distance(o.transform().Position2D(), from);
                // The strict comparison keeps the first object met when two are equally near, so
                // the goal does not flip between them.
                if (!best || d < bestDistance) {
                    best = const_cast<SceneObject*>(&o);
                    bestDistance = d;
                }
            }
            return true;
        });
    return best;
}

// One frame of 'goto' or 'near': find the goal, test for arrival, plan if needed, then steer to
// the next point. The goal is looked up every frame, so it may appear late, move, or for 'near'
// change to another object as the player walks.
bool ScriptDriver::StepWalk(const ScriptCommand& c) {
    const double elapsed = Now() - startTime_;
    const std::string what = c.kind == ScriptCommand::Kind::Goto ? "'" + c.name + "'"
                             : c.layer >= 0 ? "an object on layer " + std::to_string(c.layer)
                                            : "an object tagged '" + c.name + "'";
    Player* player = FindPlayer();
    SceneObject* goal = player ? FindWalkGoal(c, *player) : nullptr;
    if (!player || !goal) {
        if (elapsed > kLineTimeout)
            Fail(!player ? "there is no player to walk with" : "there is no active object " + what);
        return false;
    }
    const Vec2 at = player->transform().Position2D();
    const Vec2 target = goal->transform().Position2D();
    // Tested before the timeout, so a player who arrives on the last frame still succeeds.
    // Touching counts too, because the position of a large solid object may be out of reach.
    if (Vec2::Distance(at, target) <= kArriveDistance || player->IsTouching(*goal)) return true;
    if (elapsed > kLineTimeout) {
        char where[160];
        std::snprintf(where, sizeof where,
                      " at (%.2f, %.2f) within %.0f s; the player stopped at (%.2f, %.2f)", target.x,
                      target.y, kLineTimeout, at.x, at.y);
        Fail("could not walk to " + what + where +
             (path_.empty() ? " (no path around the blocking tiles)" : ""));
        return false;
    }

    // Plan again when there is no path, when the goal has moved off its end, or when the walk is
    // stuck.
    if (Vec2::Distance(at, lastProgressPos_) > 0.1f) {
        // Progress means 0.1 away from the last noted place, not just any movement, so trembling
        // against a wall still counts as stuck after a second.
        lastProgressPos_ = at;
        lastProgressTime_ = Now();
    }
    const bool stuck = Now() - lastProgressTime_ > 1.0;
    // Compares the goal with the end of the path. A path that ends beside a large object can
    // differ by more than 0.3 without any movement, and then the interval below limits how often
    // the search is repeated.
    const bool goalMoved = !path_.empty() && Vec2::Distance(path_.back(), target) > 0.3f;
    // A search that found nothing is costly and is tried again less often.
    const double replanAfter = path_.empty() && lastReplan_ > 0 ? 2.0 : 0.5;
    if ((path_.empty() || goalMoved || stuck) && Now() - lastReplan_ >= replanAfter) {
        path_ = FindPath(*player, at, target, goal);
        pathIndex_ = 0;
        lastReplan_ = Now();
        // Gives the new path a full second to show progress before the walk counts as stuck again.
        if (stuck) lastProgressTime_ = Now();
    }
    if (path_.empty()) {
        // Lets go while there is no path, so the player does not keep walking in the last
        // direction until the next search.
        ReleaseSteering();
        return false;
    }
    while (pathIndex_ + 1 < path_.size() && Vec2::Distance(at, path_[pathIndex_]) < 0.12f) ++pathIndex_;
    // Aims from the current position each frame, which corrects any drift. Points closer than 0.12
    // have been passed over, except the last, which is kept as the target until the arrival test
    // succeeds.
    Steer((path_[pathIndex_] - at).Normalized());
    return false;
}

SceneObject* ScriptDriver::FindWidget(const std::string& name) const {
    SceneObject* found = nullptr;
    for (auto& root : scene_.Roots())
        root->VisitSubtree(false, [&](const SceneObject& o) {
            engine::UiRect r;
            if (o.Name() == name && engine::ScreenRectOf(o, r)) found = const_cast<SceneObject*>(&o);
            return !found;
        });
    return found;
}

namespace {

// Climbs the parents, so a press that lands on a child, such as the label of a button, counts for
// the widget. A null object is within nothing.
bool IsWithin(const SceneObject* o, const SceneObject& root) {
    for (; o; o = o->Parent())
        if (o == &root) return true;
    return false;
}

/// Why a press at `point` would not reach `widget` now, or empty when it would.
std::string Unreachable(engine::Scene& scene, SceneObject& widget, Vec2 point) {
    const engine::EventSystem* events = scene.GetModule<engine::EventSystem>();
    // Asked before the raycast, so that a disabled widget is reported as such even when something
    // also covers it.
    if (!events) return "there is no screen to touch";
    if (auto* s = widget.GetComponent<engine::Selectable>(); s && !s->IsInteractable())
        return "it is not interactable";
    const SceneObject* hit = events->Raycast(point);
    if (!IsWithin(hit, widget))
        return hit ? "it is covered by '" + hit->Name() + "'" : "nothing there catches a touch";
    return {};
}

}  // namespace

namespace {

/// The window a widget belongs to: its nearest holder of a UIBase (itself included), else its root.
const SceneObject& WindowOf(const SceneObject& o) {
    const SceneObject* top = &o;
    for (const SceneObject* p = &o; p; p = p->Parent()) {
        if (p->GetComponent<UIBase>()) return *p;
        top = p;
    }
    return *top;
}

/// "closeButton in UI_DroneLevelUp (Panel/closeButton)".
std::string Describe(const SceneObject& o) {
    const SceneObject& window = WindowOf(o);
    std::string path = o.Name();
    for (const SceneObject* p = o.Parent(); p && p != &window; p = p->Parent()) path = p->Name() + "/" + path;
    return o.Name() + " in " + window.Name() + " (" + path + ")";
}

std::string JoinAll(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : "; ") + p;
    return out;
}

}  // namespace

// Picks the widget a tap means, or returns null with the reason in `why`. `now` tells the caller
// that waiting is no use; it is set only for an ambiguous name, as a missing widget or number may
// still appear.
SceneObject* ScriptDriver::FindTapTarget(const ScriptCommand& c, std::string& why, bool& now) const {
    now = false;
    const engine::Screen* screen = scene_.GetModule<engine::Screen>();
    std::vector<SceneObject*> shown;
    std::vector<std::string> hidden;
    for (auto& root : scene_.Roots())
        root->VisitSubtree(true, [&](const SceneObject& o) {
            engine::UiRect r;
            if (o.Name() != c.name || !engine::ScreenRectOf(o, r)) return true;
            const Vec2 p = r.Center();
            // Judged by the widget's centre, where the press will land. The right and top limits
            // are exclusive: on a screen 1280 wide, x = 1280 is already off. Without a screen
            // module every position passes.
            const bool onScreen =
                !screen || (p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(screen->width) &&
                            p.y < static_cast<float>(screen->height));
            if (o.ActiveInHierarchy() && onScreen)
                shown.push_back(const_cast<SceneObject*>(&o));
            else
                hidden.push_back(Describe(o) + (o.ActiveInHierarchy() ? ", off screen" : ", hidden"));
            return true;
        });
    if (shown.empty()) {
        why = "there is no shown widget named '" + c.name + "'";
        if (!hidden.empty()) why += " (not shown: " + JoinAll(hidden) + ")";
        return nullptr;
    }
    // The top window is the one drawn last; widgets of windows below it are not candidates.
    const SceneObject& top = WindowOf(*shown.back());
    std::vector<SceneObject*> inTop;
    std::vector<std::string> listed;
    for (SceneObject* o : shown)
        if (&WindowOf(*o) == &top) {
            inTop.push_back(o);
            listed.push_back(c.name + "#" + std::to_string(inTop.size()) + ": " + Describe(*o));
        }
    if (c.index > 0) {
        // Numbers count from 1 within the top window only, so '#2' is inTop[1]; a same-named
        // widget in a window below does not shift them.
        if (c.index <= static_cast<int>(inTop.size())) return inTop[static_cast<size_t>(c.index - 1)];
        why = "the top window " + top.Name() + " shows " + std::to_string(inTop.size()) +
              " widget(s) named '" + c.name + "', not " + std::to_string(c.index) + " (" + JoinAll(listed) +
              ")";
        return nullptr;
    }
    if (inTop.size() > 1) {
        why = "'" + c.name + "' is ambiguous: the top window " + top.Name() + " shows " +
              std::to_string(inTop.size()) + " of that name (" + JoinAll(listed) + "); say which with " +
              c.name + "#K";
        now = true;
        return nullptr;
    }
    return inTop.front();
}

// Presses in one frame and releases in the next, so that the game sees the key held for a frame
// instead of both changes at once.
bool ScriptDriver::StepKey(const ScriptCommand& c) {
    const auto k = static_cast<engine::Key>(c.key);
    if (phase_ == 0) {
        input_.PushKey(k, true);
        phase_ = 1;
        return false;
    }
    input_.PushKey(k, false);
    return true;
}

// Phase 0 repeats each frame until the widget can really receive the press, so a script need not
// wait for a window to open; phase 1 lifts the finger a frame later.
bool ScriptDriver::StepTap(const ScriptCommand& c) {
    const double elapsed = Now() - startTime_;
    if (phase_ == 0) {
        std::string why;
        bool now = false;
        SceneObject* widget = c.object ? c.object.Get() : FindTapTarget(c, why, now);
        // An ambiguous name would stay so for the whole timeout, so it fails on the first try.
        if (now) {
            Fail(why);
            return false;
        }
        const std::string label = c.index > 0 ? c.name + "#" + std::to_string(c.index) : c.name;
        engine::UiRect r;
        if (widget && engine::ScreenRectOf(*widget, r)) {
            why = Unreachable(scene_, *widget, r.Center());
            if (why.empty()) {
                pointer_ = r.Center();
                input_.PushTouchDown(kFinger, pointer_);
                phase_ = 1;
                return false;
            }
            why = "'" + label + "' cannot be tapped: " + why;
        }
        if (elapsed > kLineTimeout) Fail(why + " (waited 30 s)");
        return false;
    }
    // Lifts at the stored point without looking for the widget again, so a window that closes or
    // moves on the press does not leave the finger down.
    input_.PushTouchUp(kFinger, pointer_);
    return true;
}

namespace {

/// The normalised value a drag along `path` has reached after the share `t` (0 to 1) of its time;
/// the finger moves at one speed along the whole path (a path that never moves stays put).
float PathValueAt(const std::vector<float>& path, float t) {
    if (path.empty()) return 0;
    float length = 0;
    // The length counts the way there and back: the path 0, 1, 0.5 has length 1.5. At t = 0.8 the
    // finger has gone 1.2, which is 0.2 into the second stretch of 0.5, so the value is 0.8.
    for (size_t i = 1; i < path.size(); ++i) length += std::fabs(path[i] - path[i - 1]);
    if (length <= 0 || t >= 1) return path.back();
    float left = std::max(0.f, t) * length;
    for (size_t i = 1; i < path.size(); ++i) {
        const float step = std::fabs(path[i] - path[i - 1]);
        // A repeated value gives a stretch of length 0; the second condition skips it and so
        // avoids dividing by zero.
        if (left <= step && step > 0) return engine::Lerp(path[i - 1], path[i], left / step);
        left -= step;
    }
    return path.back();
}

}  // namespace

// Three phases: press at the first value, follow the path, lift. The slider is looked up every
// frame, so its screen position stays right if the layout moves.
bool ScriptDriver::StepDrag(const ScriptCommand& c) {
    const double elapsed = Now() - startTime_;
    SceneObject* widget = FindWidget(c.name);
    engine::Slider* slider = widget ? widget->GetComponent<engine::Slider>() : nullptr;
    const std::vector<float> path = c.path.empty() ? std::vector<float>{c.from, c.to} : c.path;
    if (phase_ == 0) {
        std::string why = "there is no active slider named '" + c.name + "'";
        if (widget && !slider) why = "'" + c.name + "' is not a slider";
        if (slider) {
            const Vec2 p = slider->ScreenPointAt(path.front());
            why = Unreachable(scene_, *widget, p);
            if (why.empty()) {
                pointer_ = p;
                input_.PushTouchDown(kFinger, pointer_);
                phase_ = 1;
                // The drag's time starts at the press, so frames spent waiting for the slider do
                // not shorten the motion.
                startTime_ = Now();
                return false;
            }
            why = "'" + c.name + "' cannot be dragged: " + why;
        }
        if (elapsed > kLineTimeout) Fail(why + " (waited 30 s)");
        return false;
    }
    if (phase_ == 1) {
        // Capped at 1 so that a late frame lands exactly on the last value; a duration of 0 jumps
        // there in the first move.
        const float t = c.seconds > 0 ? static_cast<float>(std::min(1.0, elapsed / c.seconds)) : 1.f;
        // If the slider has gone in the meantime, the finger stays at its last point and the drag
        // still runs to its lift.
        if (slider) pointer_ = slider->ScreenPointAt(PathValueAt(path, t));
        input_.PushTouchMove(kFinger, pointer_);
        // The lift comes a frame after the last move, so the slider gets to see the end position
        // while still held.
        if (t >= 1.f) phase_ = 2;
        return false;
    }
    input_.PushTouchUp(kFinger, pointer_);
    return true;
}

// ---- steering --------------------------------------------------------------------------------

JoystickRoot* ScriptDriver::Joystick(bool* switchedOff) const {
    // Tells a scene with no joystick from one whose joysticks are all unusable. Only the second
    // sets switchedOff, and the callers then wait instead of moving the player directly.
    bool present = false;
    for (JoystickRoot* j : scene_.FindComponents<JoystickRoot>()) {
        present = true;
        if (j->Enable() && j->controlRect && j->inputService) {
            if (switchedOff) *switchedOff = false;
            return j;
        }
    }
    if (switchedOff) *switchedOff = present;
    return nullptr;
}

// Must be called every frame of a walk. The first call chooses the way of steering and keeps it
// until ReleaseSteering. With a joystick that call only presses, and the direction takes effect
// from the next one.
void ScriptDriver::Steer(Vec2 direction) {
    bool switchedOff = false;
    JoystickRoot* joy = Joystick(&switchedOff);
    if (steering_ == Steering::None) {
        if (switchedOff) return;  // a window holds the screen: nobody can walk now
        if (joy) {
            // Grab the joystick where a thumb would: at its base when that lies in the touch
            // area, else in the middle of the area.
            engine::UiRect area, base;
            engine::ScreenRectOf(joy->controlRect->Owner(), area);
            Vec2 down = area.Center();
            if (joy->joystick && engine::ScreenRectOf(joy->joystick->Owner(), base) &&
                area.Contains(base.Center()))
                down = base.Center();
            input_.PushTouchDown(kFinger, down);
            stickCentre_ = down;
            pointer_ = down;
            steering_ = Steering::Joystick;
            stickFrames_ = 0;
            return;
        }
        steering_ = Steering::Direct;
    }
    if (steering_ == Steering::Joystick) {
        // The joystick went away during the hold: nothing is sent, but the finger stays down until
        // ReleaseSteering lifts it.
        if (!joy) return;
        // Checked on the second call after the press, which leaves the input a frame to arrive. A
        // joystick that still shows no touch then would never move the player, so the command
        // fails at once instead of running into its timeout.
        if (++stickFrames_ == 2 && !joy->touchDown) {
            Fail("the joystick did not take the touch at (" +
                 std::to_string(static_cast<int>(stickCentre_.x)) + ", " +
                 std::to_string(static_cast<int>(stickCentre_.y)) + ")");
            return;
        }
        // The joystick reads the direction from its centre of this hold (canvas units).
        Vec2 centre = stickCentre_;
        if (joy->touchDown) {
            // Converting (1, 1) yields the canvas units per screen pixel, and dividing by them
            // turns the joystick's centre back into pixels. At 0.5 units per pixel a centre of
            // (100, 60) lies at pixel (200, 120). The test for values above 0 avoids a division by
            // zero.
            const Vec2 unit = joy->inputService->ToCanvas({1, 1});
            if (unit.x > 0 && unit.y > 0)
                centre = {joy->touchDownPosition.x / unit.x, joy->touchDownPosition.y / unit.y};
        }
        pointer_ = centre + direction * kStickPixels;
        input_.PushTouchMove(kFinger, pointer_);
        return;
    }
    if (Player* p = FindPlayer()) p->PlayerMove(direction);
}

// Ends the current way of steering and does nothing when there is none, so it can be called after
// any command. The touch is lifted where it was last sent; direct steering instead gives the
// player a zero direction and then a stop. Back at None, the next Steer chooses afresh.
void ScriptDriver::ReleaseSteering() {
    if (steering_ == Steering::Joystick) {
        input_.PushTouchUp(kFinger, pointer_);
    } else if (steering_ == Steering::Direct) {
        if (Player* p = FindPlayer()) {
            p->PlayerMove({0, 0});
            p->PlayerStop();
        }
    }
    steering_ = Steering::None;
}
