/*
 * Runs a list of script commands against the live game, one step a frame, by sending touches and
 * keys to the front end's Input. Frame waits for the game to load, resets the per-command state
 * when a command begins, and calls Step until it reports done; Next then logs it and moves on, so
 * at most one command finishes in a frame. Step hands the longer commands to StepWalk, StepTap,
 * StepKey and StepDrag, which keep their place between frames in phase_, startTime_ and pointer_.
 * Walking goes through Steer, which holds the joystick or drives the player directly until
 * ReleaseSteering lets go. Taps, drags and the joystick share one finger, so steering has to be
 * released before the next command touches the screen.
 */
#include "app/ScriptDriver.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

#include "app/ScriptFile.h"
#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/App.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "framework/GameLookup.h"
#include "player/JoystickRoot.h"
#include "player/Player.h"
#include "player/services/InputService.h"
#include "ui/NextGoalLine.h"
#include "ui/base/UIBase.h"

using engine::SceneObject;
using engine::Vec2;

// `error` is filled by whichever step failed, reading or parsing; only the parser's message is
// passed through Printable here.
std::optional<std::vector<ScriptCommand>> ScriptDriver::Load(const std::string& path, std::string& error) {
    std::optional<std::string> text = ScriptFile::Read(path, error);
    if (!text) return std::nullopt;
    auto commands = ParseScript(*text, error);
    // The bad line is quoted in the message: its bytes come from outside.
    if (!commands) error = engine::Printable(error, 1000);
    return commands;
}

// ---- running ---------------------------------------------------------------------------------

ScriptDriver::ScriptDriver(engine::Scene& scene, engine::Input& input, std::vector<ScriptCommand> commands)
    : scene_(scene), input_(input), commands_(std::move(commands)) {}

// The hook captures `this`, so the driver must stay alive at the same address for as long as the
// App may call it.
void ScriptDriver::Attach(engine::App& app) {
    app.SetFrameHook([this](engine::App& a) { Frame(a); });
}

// The scene's clock, not the wall clock: waits, drags and timeouts are all measured on it.
double ScriptDriver::Now() const {
    return scene_.time().time;
}

void ScriptDriver::Frame(engine::App& app) {
    if (finished_) return;
    if (!started_) {
        // The script plays the game, so it starts once the game has started.
        if (GameLookup::Running() && Game().Loaded()) {
            started_ = true;
        } else {
            // No command has begun yet, so the limit is compared with the scene's time itself.
            // index_ is 0 so that Fail can quote the first command. An empty list does not time
            // out here; it just waits for the game.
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
        // Everything here belongs to one command and must not leak from the one before: an old
        // path or phase_ would make the new command start halfway.
        if (!begun_) {
            begun_ = true;
            startTime_ = Now();
            phase_ = 0;
            path_.clear();
            pathIndex_ = 0;
            // Far in the past, so that the first path search of a walk is due at once.
            lastReplan_ = -1e9;
            lastProgressTime_ = Now();
            if (Player* p = FindPlayer()) lastProgressPos_ = p->transform().Position2D();
        }
        const bool done = Step(c, app);
        // Fail leaves index_ where it is, so CurrentLine() still names the failed command, and
        // Next must not run. Fail does not let go of the joystick, which is why it happens here.
        if (failed_) {
            ReleaseSteering();
            if (quitWhenDone_) app.RequestQuit();
            return;
        }
        if (done) Next();
    }
    // Reached in the same frame in which the last command finished, and also by an empty list.
    // After a `quit` command finished_ is already set, so the quit is not requested twice.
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
        // snprintf cuts the entry to 199 characters, so a long command text can push the time and
        // position out of it but cannot overrun the buffer.
        char line[200];
        const Player* p = FindPlayer();
        const Vec2 at = p ? p->transform().Position2D() : Vec2{};
        std::snprintf(line, sizeof line, "script: line %d (%s) done at %.2f s, player at (%.2f, %.2f)",
                      c.line, c.text.c_str(), Now(), at.x, at.y);
        engine::Log::Info(line);
    }
    // Each command starts with the finger free: two `move` lines in a row let go of the joystick
    // and take it again.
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

void ScriptDriver::Fail(const std::string& reason) {
    failed_ = true;
    finished_ = true;
    const ScriptCommand* c = index_ < commands_.size() ? &commands_[index_] : nullptr;
    error_ = c ? "line " + std::to_string(c->line) + " (" + c->text + "): " + reason : reason;
}

// Called once a frame with the same command until it returns true or Fail has been called. A false
// return means "go on next frame".
bool ScriptDriver::Step(const ScriptCommand& c, engine::App& app) {
    using Kind = ScriptCommand::Kind;
    const double elapsed = Now() - startTime_;
    switch (c.kind) {
        case Kind::Wait:
            // The small margin absorbs rounding in the summed frame times: `wait 0.5` ends at
            // 0.4999995 s instead of taking one more frame.
            return elapsed + 1e-6 >= c.seconds;
        case Kind::Move: {
            // Phase 0 waits for a player and for a joystick that is not switched off. Having no
            // joystick at all does not hold it up, since Steer can then drive the player directly.
            if (phase_ == 0) {
                // The walk's time starts once the joystick is in hand.
                if (!FindPlayer()) {
                    if (elapsed > kLineTimeout) Fail("there is no player to move");
                    return false;
                }
                bool switchedOff = false;
                Joystick(&switchedOff);
                if (switchedOff) {
                    if (elapsed > kLineTimeout) Fail("the joystick stayed switched off for 30 s");
                    return false;
                }
                phase_ = 1;
                // Restarted so that the time spent waiting is not taken off the walk.
                startTime_ = Now();
            }
            // Tested before steering, so a move of 0 seconds ends without touching the joystick.
            if (Now() - startTime_ + 1e-6 >= c.seconds) return true;
            Steer(c.direction);
            return false;
        }
        case Kind::Goto:
        case Kind::Near:
        case Kind::Goal:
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
            // Ends the driver whatever SetQuitWhenDone says; commands after this one do not run.
            finished_ = true;
            ReleaseSteering();
            app.RequestQuit();
            return true;
    }
    return true;
}

Player* ScriptDriver::FindPlayer() const {
    // Asked several times a frame while walking: the player found is kept while it stays active.
    if (Player* p = player_.Get(); p && p->Owner().ActiveInHierarchy()) return p;
    auto players = scene_.FindComponents<Player>();
    // An empty Ref is stored when there is no player, so the search is made again at the next
    // call.
    player_.Reset(players.empty() ? nullptr : players.front());
    return player_.Get();
}

// Looked up anew on every frame of a walk, so the goal may change on the way: `near` switches to
// another object once that one is closer, and `goal` follows the HUD line.
SceneObject* ScriptDriver::FindWalkGoal(const ScriptCommand& c, Player& player) const {
    if (c.kind == ScriptCommand::Kind::Goal) {
        // Where the HUD's next-goal line points now, as a player following it would walk.
        auto lines = scene_.FindComponents<NextGoalLine>();
        SceneObject* place = lines.empty() ? nullptr : lines.front()->Current().place.Get();
        return place && place->ActiveInHierarchy() ? place : nullptr;
    }
    if (c.kind == ScriptCommand::Kind::Goto) {
        // A target set by code wins over the name, which can be shared by several objects.
        if (!c.object) return scene_.Find(c.name);
        return c.object->ActiveInHierarchy() ? c.object.Get() : nullptr;
    }
    const Vec2 from = player.transform().Position2D();
    SceneObject* best = nullptr;
    float bestDistance = 0;
    for (auto& root : scene_.Roots())
        root->VisitSubtree(false, [&](const SceneObject& o) {
            // The player may carry the tag or layer asked for and would then win at distance 0.
            if (&o == &player.Owner()) return true;
            // A layer of 0 or more selects by layer; the default of -1 means the tag in `name` is
            // compared.
            const bool match = c.layer >= 0 ? o.Layer() == c.layer : o.CompareTag(c.name);
            if (match) {
                const float d = Vec2::Distance(o.transform().Position2D(), from);
                // The strict comparison keeps the object visited first when two are equally far.
                if (!best || d < bestDistance) {
                    best = const_cast<SceneObject*>(&o);
                    bestDistance = d;
                }
            }
            return true;
        });
    return best;
}

// Each frame runs the same sequence: find the goal, test for arrival, test for timeout, plan again
// if needed, steer to the next point of the path. The 30 s cover the whole command, including time
// spent waiting for the goal to appear.
bool ScriptDriver::StepWalk(const ScriptCommand& c) {
    const double elapsed = Now() - startTime_;
    const std::string what = c.kind == ScriptCommand::Kind::Goal   ? std::string("the next goal's place")
                             : c.kind == ScriptCommand::Kind::Goto ? "'" + c.name + "'"
                             : c.layer >= 0 ? "an object on layer " + std::to_string(c.layer)
                                            : "an object tagged '" + c.name + "'";
    Player* player = FindPlayer();
    SceneObject* goal = player ? FindWalkGoal(c, *player) : nullptr;
    // A missing player or goal is not a failure yet, as either may appear while the game runs.
    if (!player || !goal) {
        if (elapsed > kLineTimeout)
            Fail(!player ? "there is no player to walk with" : "there is no active object " + what);
        return false;
    }
    const Vec2 at = player->transform().Position2D();
    const Vec2 target = goal->transform().Position2D();
    // Tested before the timeout, so arriving on the last frame still counts. The touch test covers
    // a goal whose centre cannot be reached because it stands on blocking cells.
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
        lastProgressPos_ = at;
        lastProgressTime_ = Now();
    }
    // Stuck means that a second went by without getting more than 0.1 away from the last noted
    // position: a player creeping 0.05 in that second counts as stuck, one covering 0.2 does not.
    const bool stuck = Now() - lastProgressTime_ > 1.0;
    // Small shifts of the goal are tolerated: 0.2 from the path's last point keeps the path, 0.4
    // asks for a new one.
    const bool goalMoved = !path_.empty() && Vec2::Distance(path_.back(), target) > 0.3f;
    // A search that found nothing is costly and is tried again less often.
    const double replanAfter = path_.empty() && lastReplan_ > 0 ? 2.0 : 0.5;
    if ((path_.empty() || goalMoved || stuck) && Now() - lastReplan_ >= replanAfter) {
        path_ = PathFinder::FindPath(*player, at, target, goal);
        pathIndex_ = 0;
        lastReplan_ = Now();
        // Gives the new path a full second to show progress; otherwise the walk would still count
        // as stuck and search again every half second.
        if (stuck) lastProgressTime_ = Now();
    }
    if (path_.empty()) {
        // Without a path the last direction must not stay held, or the player would keep walking
        // that way.
        ReleaseSteering();
        return false;
    }
    while (pathIndex_ + 1 < path_.size() && Vec2::Distance(at, path_[pathIndex_]) < 0.12f) ++pathIndex_;
    // Points closer than 0.12 have been passed over by now, but the loop stops at the last one, so
    // the index stays within the path.
    Steer((path_[pathIndex_] - at).Normalized());
    return false;
}

// Used for drags. Unlike FindTapTarget it does not weigh windows, screen bounds or several widgets
// of one name.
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

/// Why a press at `point` would not reach `widget` now, or empty when it would.
std::string Unreachable(engine::Scene& scene, SceneObject& widget, Vec2 point) {
    const engine::EventSystem* events = scene.GetModule<engine::EventSystem>();
    if (!events) return "there is no screen to touch";
    // A widget without a Selectable passes this test; the raycast below alone decides for it.
    if (auto* s = widget.GetComponent<engine::Selectable>(); s && !s->IsInteractable())
        return "it is not interactable";
    const SceneObject* hit = events->Raycast(point);
    // A hit on a child counts as well, such as a label or an icon drawn on top of its button.
    if (!hit || !hit->IsWithin(widget))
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
    // No UIBase on the way up: `top` has climbed to the object without a parent.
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

// Works in three steps: collect the shown widgets of that name, keep those in the top window, then
// pick by K or insist on a single one. Apart from an ambiguous name, a nullptr result leaves `now`
// false, and StepTap asks again next frame.
SceneObject* ScriptDriver::FindTapTarget(const ScriptCommand& c, std::string& why, bool& now) const {
    now = false;
    const engine::Screen* screen = scene_.GetModule<engine::Screen>();
    std::vector<SceneObject*> shown;
    std::vector<std::string> hidden;
    // Inactive objects are visited too, so that the message can list widgets that exist but are
    // hidden or off screen.
    for (auto& root : scene_.Roots())
        root->VisitSubtree(true, [&](const SceneObject& o) {
            engine::UiRect r;
            if (o.Name() != c.name || !engine::ScreenRectOf(o, r)) return true;
            const Vec2 p = r.Center();
            // The centre decides, as that is where the tap lands. With a width of 1280, x = 1279.5
            // is on screen and x = 1280 is not. Without a Screen module nothing counts as off
            // screen.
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
    // K counts within the top window only: with three `buy` buttons in a lower window and two in
    // the top one, buy#1 and buy#2 are the top window's and buy#3 is not found.
    std::vector<SceneObject*> inTop;
    std::vector<std::string> listed;
    for (SceneObject* o : shown)
        if (&WindowOf(*o) == &top) {
            inTop.push_back(o);
            listed.push_back(c.name + "#" + std::to_string(inTop.size()) + ": " + Describe(*o));
        }
    // A K beyond the count is not final, since a list may still be filling; waiting goes on until
    // the timeout.
    if (c.index > 0) {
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
        // More waiting would not make the name clear, so the script fails at once with the choices
        // listed.
        now = true;
        return nullptr;
    }
    // Cannot be empty: shown.back() lies in the top window by definition.
    return inTop.front();
}

// Press and release go out in different frames, so the game has a frame in which the key is down.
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

bool ScriptDriver::StepTap(const ScriptCommand& c) {
    const double elapsed = Now() - startTime_;
    if (phase_ == 0) {
        std::string why;
        bool now = false;
        // A target set by code skips the search by name, and with it the rules on windows and
        // ambiguity.
        SceneObject* widget = c.object ? c.object.Get() : FindTapTarget(c, why, now);
        if (now) {
            Fail(why);
            return false;
        }
        const std::string label = c.index > 0 ? c.name + "#" + std::to_string(c.index) : c.name;
        engine::UiRect r;
        if (widget && engine::ScreenRectOf(*widget, r)) {
            // Checked just before the press, so a widget covered by a closing window or not yet
            // interactable is simply tried again next frame.
            why = Unreachable(scene_, *widget, r.Center());
            if (why.empty()) {
                pointer_ = r.Center();
                input_.PushTouchDown(kFinger, pointer_);
                phase_ = 1;
                return false;
            }
            why = "'" + label + "' cannot be tapped: " + why;
        }
        // `why` is rebuilt every frame, so the failure tells what stood in the way at the end of
        // the wait.
        if (elapsed > kLineTimeout) Fail(why + " (waited 30 s)");
        return false;
    }
    // Lifts at the point that was pressed, even if the widget has moved or vanished since.
    input_.PushTouchUp(kFinger, pointer_);
    return true;
}

namespace {

/// The normalised value a drag along `path` has reached after the share `t` (0 to 1) of its time;
/// the finger moves at one speed along the whole path (a path that never moves stays put).
float PathValueAt(const std::vector<float>& path, float t) {
    // For the path 0, 1, 0.5 the length is 1.5. At t = 0.8 the finger has covered 1.2: the first
    // step uses up 1, and the remaining 0.2 of the 0.5 long second step gives Lerp(1, 0.5, 0.4) =
    // 0.8.
    if (path.empty()) return 0;
    float length = 0;
    for (size_t i = 1; i < path.size(); ++i) length += std::fabs(path[i] - path[i - 1]);
    if (length <= 0 || t >= 1) return path.back();
    float left = std::max(0.f, t) * length;
    for (size_t i = 1; i < path.size(); ++i) {
        const float step = std::fabs(path[i] - path[i - 1]);
        // Steps of length 0 (a value given twice) are skipped, as they would divide 0 by 0.
        if (left <= step && step > 0) return engine::Lerp(path[i - 1], path[i], left / step);
        left -= step;
    }
    // Reached only when rounding leaves a remainder after the last step.
    return path.back();
}

}  // namespace

// Phase 0 waits until the slider can be pressed, phase 1 moves the finger along the path, phase 2
// lifts it. The slider is looked up again each frame and may disappear during the drag.
bool ScriptDriver::StepDrag(const ScriptCommand& c) {
    const double elapsed = Now() - startTime_;
    SceneObject* widget = FindWidget(c.name);
    engine::Slider* slider = widget ? widget->GetComponent<engine::Slider>() : nullptr;
    // Both forms end up as a path with at least one value, so front() below is valid.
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
                // The time for the path counts from the press, not from the start of the wait.
                startTime_ = Now();
                return false;
            }
            why = "'" + c.name + "' cannot be dragged: " + why;
        }
        if (elapsed > kLineTimeout) Fail(why + " (waited 30 s)");
        return false;
    }
    if (phase_ == 1) {
        // A drag of 0 seconds goes to the end value in a single move, and the division is skipped.
        const float t = c.seconds > 0 ? static_cast<float>(std::min(1.0, elapsed / c.seconds)) : 1.f;
        // If the slider is gone the finger stays where it was, and the drag still runs to its end
        // so that the touch is lifted.
        if (slider) pointer_ = slider->ScreenPointAt(PathValueAt(path, t));
        input_.PushTouchMove(kFinger, pointer_);
        // The release waits for the next frame, which gives the game a frame to take in the final
        // position.
        if (t >= 1.f) phase_ = 2;
        return false;
    }
    input_.PushTouchUp(kFinger, pointer_);
    return true;
}

// ---- steering --------------------------------------------------------------------------------

JoystickRoot* ScriptDriver::Joystick(bool* switchedOff) const {
    // The HUD holds one joystick; the one found is kept while it stays on an active object.
    JoystickRoot* kept = joystick_.Get();
    if (!kept || !kept->Owner().ActiveInHierarchy()) {
        auto all = scene_.FindComponents<JoystickRoot>();
        joystick_.Reset(all.empty() ? nullptr : all.front());
        kept = joystick_.Get();
    }
    // All four must hold before the finger goes down, as Steer reads controlRect and inputService
    // without further tests.
    const bool usable = kept && kept->Enable() && kept->controlRect && kept->inputService;
    // Tells two null results apart: a joystick that exists but cannot be used now (wait), and none
    // at all (steer the player directly).
    if (switchedOff) *switchedOff = kept && !usable;
    return usable ? kept : nullptr;
}

// Must be called every frame while walking. The way of steering is chosen on the first call and
// kept until ReleaseSteering. With a joystick that first call only puts the finger down; the
// direction is sent from the next call on.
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
        // The joystick became unusable during the hold: no move is sent, but the finger stays down
        // until ReleaseSteering.
        if (!joy) return;
        // The count is 0 at the press, so this is the second call after it. The first is let pass
        // to give the joystick time to notice the touch.
        if (++stickFrames_ == 2 && !joy->touchDown) {
            Fail("the joystick did not take the touch at (" +
                 std::to_string(static_cast<int>(stickCentre_.x)) + ", " +
                 std::to_string(static_cast<int>(stickCentre_.y)) + ")");
            return;
        }
        // The joystick reads the direction from its centre of this hold (canvas units).
        Vec2 centre = stickCentre_;
        if (joy->touchDown) {
            // Mapping (1, 1) gives the canvas units per screen pixel on each axis. Dividing by it
            // turns the canvas position into pixels: at 2 units per pixel, 300 becomes 150. A
            // scale of 0 keeps the point that was pressed.
            const Vec2 unit = joy->inputService->ToCanvas({1, 1});
            if (unit.x > 0 && unit.y > 0)
                centre = {joy->touchDownPosition.x / unit.x, joy->touchDownPosition.y / unit.y};
        }
        // With the centre at (150, 200) and the direction (1, 0) the finger goes to (190, 200).
        // The offset is recomputed from the centre each frame, so it does not add up.
        pointer_ = centre + direction * kStickPixels;
        input_.PushTouchMove(kFinger, pointer_);
        return;
    }
    if (Player* p = FindPlayer()) p->PlayerMove(direction);
}

// Does nothing when no steering is held, so Frame, Next and Stop can call it freely. Setting the
// state back to None makes the next Steer choose between joystick and player again.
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
