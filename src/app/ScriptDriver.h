#pragma once
// Plays the game from a script (--script FILE): one command a line; a '#' at the start of a line
// or after a blank starts a comment.
//
//   wait SECONDS                 let game time pass
//   move DX DY SECONDS           hold the joystick in that direction
//   goto NAME                    walk to the first active object named NAME, around blocking
//                                tiles and solid colliders, until within 0.5 of it (or, for one
//                                standing on blocking cells, until the player's trigger touches it)
//   near TAG | near layer:N      the same, to the nearest active object with that tag / on layer N
//   tap NAME[#K]                 touch down and up at the centre of the shown widget named NAME
//                                in the top window (the K-th of that name there, counted from 1)
//   key NAME                     press and release a key (KeyName: E, Space, Escape, 1, ...)
//   drag NAME V1 V2 ... SECONDS  drag the slider named NAME along the normalised values V1, V2,
//                                ... within one press (at least two; FROM TO is the short form),
//                                taking SECONDS for the whole path at one speed
//   focus lost|gained            the application notifications
//   pause on|off
//   quit                         end the game here
//
// The driver runs one command at a time from the App's frame hook, once start-up has finished,
// and feeds the front end's Input as a player would: taps and drags are touches at the widget's
// screen position; walking holds the HUD's joystick with a finger (or, while no joystick is on
// screen, steers the player directly). A command that cannot be carried out within 30 s of game
// time fails the script with its line number; the game quits at the end of the script or at the
// first failure.
#include <optional>
#include <string>
#include <vector>

#include "app/ScriptCommand.h"
#include "app/ScriptParser.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "player/PathFinder.h"

namespace engine {
class App;
class Input;
class Scene;
class SceneObject;
}  // namespace engine

class Player;
class JoystickRoot;

class ScriptDriver {
  public:
    /// Seconds of game time a command may take to be carried out.
    static constexpr double kLineTimeout = 30.0;
    /// How close goto and near must come.
    static constexpr float kArriveDistance = PathFinder::kArriveDistance;

    ScriptDriver(engine::Scene& scene, engine::Input& input, std::vector<ScriptCommand> commands);

    /// Reads and parses a script file; nothing (with the reason in `error`) when it cannot.
    static std::optional<std::vector<ScriptCommand>> Load(const std::string& path, std::string& error);

    /// Installs the driver as the App's frame hook (the App must outlive nothing of the driver).
    void Attach(engine::App& app);
    /// One frame of the script: called at the start of each frame, before the scene's frame.
    void Frame(engine::App& app);

    /// Whether the end of the commands or a failure quits the game (a script's) or only ends this
    /// driver (the autoplayer runs one short driver after another).
    void SetQuitWhenDone(bool quit) { quitWhenDone_ = quit; }

    /// Ends the driver where it is: lets go of the joystick and of any touch it holds down.
    void Stop();

    bool Finished() const { return finished_; }
    bool Failed() const { return failed_; }
    /// "line N (text): reason" of the failure.
    const std::string& Error() const { return error_; }
    /// The line of the command running now (0 once finished).
    int CurrentLine() const { return index_ < commands_.size() ? commands_[index_].line : 0; }

  private:
    enum class Steering { None, Joystick, Direct };

    /// Runs the current command for this frame; true when it is done.
    bool Step(const ScriptCommand& c, engine::App& app);
    bool StepWalk(const ScriptCommand& c);
    bool StepTap(const ScriptCommand& c);
    bool StepKey(const ScriptCommand& c);
    /// The widget `tap` presses now, or nullptr with the reason in `why`; `now` when waiting
    /// cannot help (an ambiguous name).
    engine::SceneObject* FindTapTarget(const ScriptCommand& c, std::string& why, bool& now) const;
    bool StepDrag(const ScriptCommand& c);
    void Fail(const std::string& reason);
    void Next();

    /// Holds the walking direction this frame through the joystick or the player.
    void Steer(engine::Vec2 direction);
    void ReleaseSteering();
    Player* FindPlayer() const;
    /// The HUD's joystick when it can be held now; `switchedOff` tells whether one is on screen
    /// but switched off (a window holds the screen).
    JoystickRoot* Joystick(bool* switchedOff) const;
    engine::SceneObject* FindWalkGoal(const ScriptCommand& c, Player& player) const;
    engine::SceneObject* FindWidget(const std::string& name) const;
    double Now() const;

    engine::Scene& scene_;
    engine::Input& input_;
    std::vector<ScriptCommand> commands_;
    size_t index_ = 0;
    bool started_ = false;  // start-up finished, commands run
    bool finished_ = false;
    bool failed_ = false;
    bool quitWhenDone_ = true;
    std::string error_;

    // The command under way.
    bool begun_ = false;
    double startTime_ = 0;
    int phase_ = 0;
    engine::Vec2 pointer_;
    std::vector<engine::Vec2> path_;
    size_t pathIndex_ = 0;
    double lastReplan_ = 0;
    engine::Vec2 lastProgressPos_;
    double lastProgressTime_ = 0;

    // Found once and kept while they stay active (FindPlayer, Joystick).
    mutable engine::Ref<Player> player_;
    mutable engine::Ref<JoystickRoot> joystick_;

    // Steering.
    Steering steering_ = Steering::None;
    engine::Vec2 stickCentre_;
    int stickFrames_ = 0;
    static constexpr int kFinger = 0;
    /// How far from the joystick's centre the finger holds it, in screen pixels.
    static constexpr float kStickPixels = 40;
};
