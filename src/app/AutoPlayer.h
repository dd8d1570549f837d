#pragma once
// Plays the game by itself (--autoplay), the way a new player would, through the same input path
// as a script: it walks with the HUD's joystick and taps the HUD's buttons and the windows'
// widgets. It reads the game's state to decide (gold, backpack, what is open), but it never
// calls an operation that changes the game.
//
// How it works: each time it is idle it looks at the game and picks one plan, a short list of
// steps (walk to an object, tap a widget, wait until something holds). Each step that needs
// input runs in a short ScriptDriver of its own, so walking and tapping are exactly a script's.
// A plan ends when its last step is done, when a step fails (an object out of reach is then
// left alone for a while) or when its target is gone. docs/autoplay.md explains the choices.
//
// Milestones ("farm unlocked", "island 1 open", ...) are logged with their game time as they
// happen and can be written as a JSON report. The run ends when everything is done.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/AutoPlayerView.h"
#include "app/ScriptDriver.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/rx/Subscription.h"

namespace engine {
class App;
class Input;
class Scene;
class SceneObject;
}  // namespace engine

class UserDataServices;

class AutoPlayer {
  public:
    /// sensible: everything a careful new player does; wander: trees and stones, the shop and the
    /// unlocks only (no animals, tasks, fruit, fishing or adverts).
    enum class Profile { Sensible, Wander };
    struct Milestone {
        std::string name;
        double seconds = 0;
    };

    /// "sensible" / "wander"; nothing for another name.
    static std::optional<Profile> ProfileNamed(const std::string& name);
    static const char* NameOf(Profile profile);

    AutoPlayer(engine::Scene& scene, engine::Input& input, Profile profile, unsigned long long seed);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    /// After everything is done, go on playing (selling, chests, drones) until the run's frames
    /// end instead of quitting: the soak plays two hours whatever the pace.
    void KeepPlaying(bool on) { keepPlaying_ = on; }
    /// Installs the autoplayer as the App's frame hook.
    void Attach(engine::App& app);
    /// One frame: milestones, then the plan under way (or a new one).
    void Frame(engine::App& app);

    /// Every island open and every building unlocked (and, sensible, every task handed in once).
    bool Done() const { return done_; }
    const std::vector<Milestone>& Milestones() const { return milestones_; }
    /// The stalls seen: one line each ("at 63:10: ...") for every stretch of kStallSeconds of game
    /// time without a milestone and without a change of gold, wood or stone.
    const std::vector<std::string>& Stalls() const { return stalls_; }
    /// Game seconds without a milestone or a change of gold, wood or stone that count as a stall.
    static constexpr double kStallSeconds = 300;
    /// {"profile": ..., "seed": ..., "milestones": [{"name": ..., "seconds": ...}, ...],
    ///  "stalls": [...], "stocks": {"Building_0": "3 x 1001", ...}}
    std::string ReportJson() const;
    /// "7:42" for 462 seconds.
    static std::string Clock(double seconds);

  private:
    /// One step of a plan: a script command, or a wait until `until` holds (tapping `tapName`
    /// every `tapEvery` seconds meanwhile, when it is on screen).
    struct Step {
        std::optional<ScriptCommand> command;
        std::function<bool()> until;
        std::string tapName;
        double tapEvery = 0;
        /// Taps only while this holds (when set): the context button means what the plan wants.
        std::function<bool()> tapWhen;
        double timeout = ScriptDriver::kLineTimeout;
        /// A wait whose condition never came fails the plan (else the plan just goes on).
        bool mustHold = false;
    };
    struct Plan {
        std::string what;
        std::vector<Step> steps;
        /// Ends the plan early (its target is gone).
        std::function<bool()> abort;
        /// Left alone for a while when the plan fails.
        engine::Ref<engine::SceneObject> target;
        /// After the plan: true when every step was done.
        std::function<void(bool)> finished;
        /// A step that could not have its effect where the player stands (a sale that sold
        /// nothing: the shop sells when its contact begins) is not the target's fault: the player
        /// steps away from it and tries something else, as a player would, and comes back soon.
        bool stepAwayOnFail = false;
    };

    // ---- deciding -------------------------------------------------------------------------
    std::optional<Plan> Decide();
    std::optional<Plan> HandleWindow(const std::string& window);
    std::optional<Plan> TutorialPlot();
    std::optional<Plan> UnlockBuilding();
    std::optional<Plan> PayLinkPoint();
    std::optional<Plan> EmptyBuilding();
    std::optional<Plan> UpgradeDrones();
    std::optional<Plan> Sell();
    std::optional<Plan> Tasks();
    std::optional<Plan> OpenChest();
    std::optional<Plan> PickUpDrops();
    std::optional<Plan> ReadSign();
    std::optional<Plan> ShakeFruit();
    std::optional<Plan> Fish();
    std::optional<Plan> Gather();
    /// A few steps away from what a failed plan stood at (see Plan::stepAwayOnFail).
    std::optional<Plan> StepAway();

    // ---- plans ----------------------------------------------------------------------------
    static Step Walk(engine::SceneObject& object);
    static Step Tap(const std::string& name);
    static Step TapObject(engine::SceneObject& widget);
    static Step Wait(double seconds);
    /// Drags the slider back and forth along `values` within one press, over `seconds`.
    static Step DragAlong(const std::string& name, std::vector<float> values, double seconds);
    static Step Until(std::function<bool()> until, double timeout);
    /// Holds the joystick away from `from` for a moment (off a counter, away from a failed target).
    Step MoveAway(engine::Vec2 from) const;
    static Step TapUntil(const std::string& name, double every, std::function<bool()> until, double timeout);

    // ---- running --------------------------------------------------------------------------
    void Start(Plan plan);
    void RunPlan(engine::App& app);
    void EndPlan(bool ok, const std::string& reason);
    /// Ends the plan under way as if it had not been started (no blame, no follow-up).
    void PutOff(const std::string& window);
    void StartDriver(ScriptCommand command);

    // ---- looking --------------------------------------------------------------------------
    void CheckMilestones();
    /// Notes progress (a milestone, a change of gold, wood or stone) and logs a stall.
    void CheckProgress();
    /// A building's stock as "N x item, ..." for the report.
    std::string StockText(int buildingID) const;
    /// One line a minute: gold, wood, stone and the backpack's worth, for reading a pace.
    void LogStatus() const;
    void Reach(const std::string& name);
    bool Reached(const std::string& name) const;
    double Now() const;
    /// The widget named `name` that is on screen, or none.
    engine::SceneObject* VisibleWidget(const std::string& name) const;
    /// The `index`-th (0-based) on-screen widget named `name` under `root`, or none.
    engine::SceneObject* VisibleWidgetUnder(const engine::SceneObject& root, const std::string& name,
                                            int index) const;
    engine::Vec2 PlayerPosition() const;
    bool OnOpenIsland(const engine::SceneObject& o) const;
    bool Ignored(const engine::SceneObject& o) const;
    /// Leaves `o` alone for `seconds` from now, or longer when it already was.
    void LeaveAlone(const engine::SceneObject& o, double seconds);
    int Gold() const;
    /// What the backpack would sell for now.
    int BackpackValue() const;
    bool BackpackHasRoom() const;
    /// Gold the next thing worth buying costs (a building, the next island), 0 when nothing.
    int NextGoalCost() const;
    /// Wood and stone the next building to unlock still lacks.
    void Shortfall(int& wood, int& stone) const;
    UserDataServices* UserData() const;

    engine::Scene& scene_;
    engine::Input& input_;
    /// The level's objects and, during a decision, what it saw.
    AutoPlayerView view_;
    Profile profile_;
    unsigned long long seed_;
    bool done_ = false;
    bool doneLogged_ = false;
    bool keepPlaying_ = false;
    std::vector<Milestone> milestones_;
    std::vector<std::string> stalls_;
    std::map<std::string, std::string> stocks_;
    double lastProgress_ = 0;
    int lastGold_ = -1, lastWood_ = -1, lastStone_ = -1;
    /// Every rise of the gold held, added up (sales, tasks, chests): income, not the balance.
    long long goldEarned_ = 0;
    bool stalled_ = false;
    /// Hand-ins as the task service reports them (its reward thrown), not guessed from the list.
    engine::rx::Subscription handIns_;
    bool handInsWatched_ = false;
    /// What the last failed plan stood at, to step away from before the next choice.
    engine::Ref<engine::SceneObject> stepAwayFrom_;
    std::string lastPlan_;

    std::optional<Plan> plan_;
    size_t stepIndex_ = 0;
    double stepStart_ = 0;
    double lastTap_ = -1e9;
    std::optional<ScriptDriver> driver_;
    /// Objects a walk could not reach, and until when they are left alone.
    std::map<const engine::SceneObject*, double> ignoredUntil_;
    /// Plans on a target that failed one after the other (see EndPlan).
    std::map<const engine::SceneObject*, int> failedInARow_;
    double lastSale_ = 0;
    /// Long before the start: a stock full at the start is emptied at once.
    double lastEmptied_ = -1e9;
    double lastFished_ = 0;
    /// Every task handed in at least once.
    std::set<int> handedIn_;
    /// The drone upgrade the next drone window is opened for: building and type (0 speed, 1 count).
    int wantedUpgradeBuilding_ = -1;
    int wantedUpgradeType_ = 0;
    int idleWaits_ = 0;
    double nextStatus_ = 0;
};
