#include "app/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/platform/App.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/GameLookup.h"
#include "player/InteractionKind.h"
#include "player/Player.h"
#include "production/Building.h"
#include "production/Building_Farm.h"
#include "production/services/BuildingServices.h"
#include "save/UserDataServices.h"
#include "tables/ItemServices.h"
#include "tasks/NPC.h"
#include "tasks/services/TaskServices.h"
#include "ui/UI_ControlMenu.h"
#include "ui/UI_UnLockBuilding.h"
#include "ui/base/UIManager.h"
#include "world/ChestItem.h"
#include "world/FishingPoint.h"
#include "world/Fruiter.h"
#include "world/IslandLinkPoint.h"
#include "world/MapManager.h"
#include "world/TipsObject.h"
#include "world/WorldResources.h"
#include "world/WorldTags.h"
#include "world/services/MapServices.h"

using engine::SceneObject;
using engine::Vec2;

namespace {

/// Seconds an object a walk could not reach is left alone.
constexpr double kIgnoreSeconds = 120;
/// Drops on the ground this close are worth a detour.
constexpr float kDropReach = 10;
/// A backpack worth this much goes to the shop even when it is not full.
constexpr int kSellValue = 40;
/// At most this long between two sales while the backpack holds something.
constexpr double kSellEvery = 150;
/// A stock is emptied at most this often (the drones need time to fill it).
constexpr double kEmptyEvery = 45;
/// Units a stock's worth is divided by besides the walk to it: a stock next to the player is not
/// worth infinitely more than one a step away.
constexpr float kEmptyWalkBase = 4;
/// After a step that could not have its effect: how long the player walks away from its target,
/// and how long the target then waits while something else is done.
constexpr float kStepAwaySeconds = 1.2f;
constexpr double kStepAwayIgnore = 8;
/// Taps on the context button while gathering, seconds apart (the player's action interval).
constexpr double kGatherTapEvery = 1.05;
constexpr double kAttackTapEvery = 0.55;
/// Drone levels (0-based) a sensible player buys: a farm up to three drones, a pasture one.
constexpr int kFarmDroneLevels = 2;
constexpr int kPastureDroneLevels = 1;
/// A chest this close is worth a detour.
constexpr float kChestReach = 12;
/// A drop that did not come along when walked to is left this long.
constexpr double kDropIgnoreSeconds = 10;
/// A full fruit tree this close is worth shaking.
constexpr float kFruitReach = 16;
/// A sign this close is worth reading on the way.
constexpr float kSignReach = 14;
/// A sensible player fishes now and then: at most this often.
constexpr double kFishEvery = 240;
/// The bar's middle band gives the best catch; the player aims for it.
constexpr float kFishAimLow = 0.45f, kFishAimHigh = 0.55f;

template <typename T>
T* Service() {
    return &Game().Service<T>();
}

template <typename T>
T* Manager() {
    return &Game().Manager<T>();
}

/// What a building costs in one resource (its cost lists read only as far as both go).
int CostOf(const BuildingConfig& row, UserResourcesType type) {
    int cost = 0;
    for (size_t i = 0; i < row.BuildingCostType.size() && i < row.BuildingCost.size(); ++i)
        if (row.BuildingCostType[i] == static_cast<int>(type)) cost += row.BuildingCost[i];
    return cost;
}

/// The HUD's context button acts on a building now (not on an animal or a drop nearer the player).
bool ContextIsBuilding() {
    UIManager* ui = &Game().Manager<UIManager>();
    const UI_ControlMenu* hud = ui ? ui->GetWindows<UI_ControlMenu>() : nullptr;
    return hud && hud->interactiveType == static_cast<int>(InteractionKind::Building);
}

std::string BuildingObjectName(int id) {
    return "Building_" + std::to_string(id);
}

}  // namespace

// ---- names and the report ------------------------------------------------------------------

std::optional<AutoPlayer::Profile> AutoPlayer::ProfileNamed(const std::string& name) {
    if (name == "sensible") return Profile::Sensible;
    if (name == "wander") return Profile::Wander;
    return std::nullopt;
}

const char* AutoPlayer::NameOf(Profile profile) {
    return profile == Profile::Sensible ? "sensible" : "wander";
}

std::string AutoPlayer::Clock(double seconds) {
    const long long s = std::max(0LL, static_cast<long long>(std::floor(seconds)));
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
    return text;
}

std::string AutoPlayer::ReportJson() const {
    nlohmann::ordered_json report;
    report["profile"] = NameOf(profile_);
    report["seed"] = seed_;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Milestone& m : milestones_) {
        nlohmann::ordered_json item;
        item["name"] = m.name;
        item["seconds"] = std::round(m.seconds * 10) / 10;
        list.push_back(item);
    }
    report["milestones"] = list;
    report["stalls"] = stalls_;
    report["goldEarned"] = goldEarned_;
    nlohmann::ordered_json stocks = nlohmann::ordered_json::object();
    for (const auto& [name, text] : stocks_) stocks[name] = text;
    report["stocks"] = stocks;
    return report.dump(2);
}

// ---- running -------------------------------------------------------------------------------

AutoPlayer::AutoPlayer(engine::Scene& scene, engine::Input& input, Profile profile, unsigned long long seed)
    : scene_(scene), input_(input), view_(scene), profile_(profile), seed_(seed) {}

AutoPlayer::~AutoPlayer() {
    handIns_.Dispose();
}

void AutoPlayer::Attach(engine::App& app) {
    app.SetFrameHook([this](engine::App& a) { Frame(a); });
}

double AutoPlayer::Now() const {
    return scene_.time().time;
}

void AutoPlayer::Frame(engine::App& app) {
    if (!GameLookup::Running() || !Game().Loaded()) return;
    view_.IndexLevel();
    if (!handInsWatched_) {
        handInsWatched_ = true;
        handIns_ = Service<TaskServices>()->SubRewardThrown().Subscribe([this](const TaskRewardDrop& reward) {
            handedIn_.insert(reward.taskID);
            engine::Log::Info("autoplay: task " + std::to_string(reward.taskID) + " handed in at " +
                              Clock(Now()));
        });
    }
    if (scene_.time().frameCount % 15 == 0) {
        CheckMilestones();
        CheckProgress();
    }
    if (Now() >= nextStatus_) {
        nextStatus_ = Now() + 60;
        LogStatus();
        // The report is written after the game has gone: what the stocks hold is kept as it goes.
        for (Building* b : view_.Buildings()) stocks_[b->Owner().Name()] = StockText(b->buildingID);
    }
    if (done_ && !doneLogged_) {
        doneLogged_ = true;
        engine::Log::Info("autoplay: everything done at " + Clock(Now()));
        if (!keepPlaying_) {
            if (driver_) driver_->Stop();
            app.RequestQuit();
        }
    }
    if (done_ && !keepPlaying_) return;
    if (!plan_) {
        if (auto next = Decide()) Start(std::move(*next));
    }
    if (plan_) RunPlan(app);
}

void AutoPlayer::Start(Plan plan) {
    plan_ = std::move(plan);
    lastPlan_ = plan_->what;
    // Every choice is logged (waits and windows aside): a run's decisions can be read back.
    if (plan_->what != "wait" && plan_->what.rfind("window ", 0) != 0)
        engine::Log::Info("autoplay: " + plan_->what + " at " + Clock(Now()));
    stepIndex_ = 0;
    stepStart_ = Now();
    lastTap_ = -1e9;
    driver_.reset();
    if (plan_->what != "wait") idleWaits_ = 0;
}

void AutoPlayer::StartDriver(ScriptCommand command) {
    std::vector<ScriptCommand> list;
    list.push_back(std::move(command));
    driver_.emplace(scene_, input_, std::move(list));
    driver_->SetQuitWhenDone(false);
}

void AutoPlayer::RunPlan(engine::App& app) {
    // A target gone ends the plan, but a tap under way is finished first (its touch let go).
    const bool walking = stepIndex_ < plan_->steps.size() && plan_->steps[stepIndex_].command &&
                         plan_->steps[stepIndex_].command->kind == ScriptCommand::Kind::Goto;
    if (plan_->abort && (!driver_ || walking) && plan_->abort()) {
        EndPlan(true, "");
        return;
    }
    // A window that opens over the HUD on the way (a chest's reward, an offer) holds the joystick:
    // the walk cannot go on, so the plan is put off, its target not blamed, and the window comes
    // first. Left to run, the walk would time out and its target be left alone for minutes.
    if (walking) {
        const UIManager* ui = Manager<UIManager>();
        const std::string window = ui ? ui->GetCurrentPanelName() : "";
        if (!window.empty() && window != "UI_ControlMenu") {
            PutOff(window);
            return;
        }
    }
    if (stepIndex_ >= plan_->steps.size()) {
        EndPlan(true, "");
        return;
    }
    Step& step = plan_->steps[stepIndex_];
    auto next = [&] {
        driver_.reset();
        ++stepIndex_;
        stepStart_ = Now();
        lastTap_ = -1e9;
    };
    if (step.command) {
        if (!driver_) StartDriver(*step.command);
        driver_->Frame(app);
        if (driver_->Failed()) {
            EndPlan(false, driver_->Error());
            return;
        }
        if (driver_->Finished()) next();
        return;
    }
    // A wait until something holds, tapping meanwhile.
    if (driver_) {
        driver_->Frame(app);
        if (driver_->Finished()) driver_.reset();
        return;
    }
    if (step.until && step.until()) {
        next();
        return;
    }
    if (Now() - stepStart_ > step.timeout) {
        if (step.mustHold) {
            EndPlan(false, "what it waited for did not happen within " +
                               std::to_string(static_cast<int>(step.timeout)) + " s");
            return;
        }
        // A plain wait that runs out is not a failure: the plan simply goes on.
        next();
        return;
    }
    if (!step.tapName.empty() && Now() - lastTap_ >= step.tapEvery && (!step.tapWhen || step.tapWhen())) {
        if (VisibleWidget(step.tapName)) {
            lastTap_ = Now();
            ScriptCommand tap;
            tap.kind = ScriptCommand::Kind::Tap;
            tap.name = step.tapName;
            tap.text = "tap " + step.tapName;
            StartDriver(std::move(tap));
            driver_->Frame(app);
        }
    }
}

void AutoPlayer::EndPlan(bool ok, const std::string& reason) {
    const std::string why = reason;  // may be the driver's own text, gone with the driver
    if (driver_) driver_->Stop();
    driver_.reset();
    if (!ok) {
        engine::Log::Info("autoplay: " + plan_->what + " given up at " + Clock(Now()) + ": " + why);
        if (SceneObject* t = plan_->target.Get()) {
            // Stepping away helps once (the shop sells again on a new contact, an animal at the
            // door wanders off); a target that fails again is left for a good while.
            if (plan_->stepAwayOnFail && ++failedInARow_[t] < 2) {
                LeaveAlone(*t, kStepAwayIgnore);
                stepAwayFrom_.Reset(t);
            } else {
                failedInARow_.erase(t);
                LeaveAlone(*t, kIgnoreSeconds);
            }
        }
    } else if (SceneObject* t = plan_->target.Get()) {
        failedInARow_.erase(t);
    }
    Plan finished = std::move(*plan_);
    plan_.reset();
    if (finished.finished) finished.finished(ok);
}

void AutoPlayer::PutOff(const std::string& window) {
    if (driver_) driver_->Stop();
    driver_.reset();
    engine::Log::Info("autoplay: " + plan_->what + " put off at " + Clock(Now()) + ": " + window + " opened");
    plan_.reset();
}

// ---- steps ---------------------------------------------------------------------------------

AutoPlayer::Step AutoPlayer::Walk(SceneObject& object) {
    Step s;
    ScriptCommand c;
    c.kind = ScriptCommand::Kind::Goto;
    c.name = object.Name();
    c.text = "goto " + object.Name();
    c.object.Reset(&object);
    s.command = std::move(c);
    return s;
}

AutoPlayer::Step AutoPlayer::Tap(const std::string& name) {
    Step s;
    ScriptCommand c;
    c.kind = ScriptCommand::Kind::Tap;
    c.name = name;
    c.text = "tap " + name;
    s.command = std::move(c);
    return s;
}

AutoPlayer::Step AutoPlayer::TapObject(SceneObject& widget) {
    Step s = Tap(widget.Name());
    s.command->object.Reset(&widget);
    return s;
}

AutoPlayer::Step AutoPlayer::Wait(double seconds) {
    Step s;
    ScriptCommand c;
    c.kind = ScriptCommand::Kind::Wait;
    c.seconds = static_cast<float>(seconds);
    c.text = "wait";
    s.command = std::move(c);
    return s;
}

AutoPlayer::Step AutoPlayer::DragAlong(const std::string& name, std::vector<float> values, double seconds) {
    Step s;
    ScriptCommand c;
    c.kind = ScriptCommand::Kind::Drag;
    c.name = name;
    c.text = "drag " + name;
    c.from = values.front();
    c.to = values.back();
    c.path = std::move(values);
    c.seconds = static_cast<float>(seconds);
    s.command = std::move(c);
    return s;
}

AutoPlayer::Step AutoPlayer::Until(std::function<bool()> until, double timeout) {
    Step s;
    s.until = std::move(until);
    s.timeout = timeout;
    return s;
}

AutoPlayer::Step AutoPlayer::TapUntil(const std::string& name, double every, std::function<bool()> until,
                                      double timeout) {
    Step s = Until(std::move(until), timeout);
    s.mustHold = true;
    s.tapName = name;
    s.tapEvery = every;
    return s;
}

// ---- looking -------------------------------------------------------------------------------

UserDataServices* AutoPlayer::UserData() const {
    return Service<UserDataServices>();
}

int AutoPlayer::Gold() const {
    const UserDataServices* u = UserData();
    return u ? u->GetUserResources(UserResourcesType::Gold) : 0;
}

int AutoPlayer::BackpackValue() const {
    const UserDataServices* u = UserData();
    const ItemServices* items = Service<ItemServices>();
    if (!u || !items) return 0;
    long long value = 0;
    for (const UserItemData& slot : u->GetUserItemDatas())
        if (slot.HasItem() && slot.count > 0)
            value += static_cast<long long>(items->GetItemConfig(slot.id).Money) * slot.count;
    return static_cast<int>(std::min<long long>(value, std::numeric_limits<int>::max()));
}

bool AutoPlayer::BackpackHasRoom() const {
    const UserDataServices* u = UserData();
    if (!u) return false;
    for (const UserItemData& slot : u->GetUserItemDatas())
        if (!slot.HasItem()) return true;
    return false;
}

Vec2 AutoPlayer::PlayerPosition() const {
    return view_.PlayerAt();
}

bool AutoPlayer::OnOpenIsland(const SceneObject& o) const {
    const MapManager* map = Manager<MapManager>();
    return map && map->PointInMapUnlock(o.transform().Position2D());
}

void AutoPlayer::LeaveAlone(const SceneObject& o, double seconds) {
    // A plan's own short pause after it ends never cuts the longer one of a failure short.
    double& until = ignoredUntil_[&o];
    until = std::max(until, Now() + seconds);
}

bool AutoPlayer::Ignored(const SceneObject& o) const {
    auto it = ignoredUntil_.find(&o);
    return it != ignoredUntil_.end() && it->second > Now();
}

SceneObject* AutoPlayer::VisibleWidgetUnder(const SceneObject& root, const std::string& name,
                                            int index) const {
    const engine::Screen* screen = scene_.GetModule<engine::Screen>();
    const float w = screen ? static_cast<float>(screen->width) : 1280.f;
    const float h = screen ? static_cast<float>(screen->height) : 720.f;
    SceneObject* found = nullptr;
    int seen = 0;
    root.VisitSubtree(false, [&](const SceneObject& o) {
        if (o.Name() != name) return true;
        engine::UiRect r;
        if (!engine::ScreenRectOf(o, r)) return true;
        // Closed windows wait off screen: only what a player can see counts.
        const Vec2 c = r.Center();
        if (c.x < 0 || c.y < 0 || c.x > w || c.y > h) return true;
        if (auto* s = o.GetComponent<engine::Selectable>(); s && !s->IsInteractable()) return true;
        if (seen++ == index) found = const_cast<SceneObject*>(&o);
        return !found;
    });
    return found;
}

SceneObject* AutoPlayer::VisibleWidget(const std::string& name) const {
    for (auto& root : scene_.Roots())
        if (SceneObject* o = VisibleWidgetUnder(*root, name, 0)) return o;
    return nullptr;
}

int AutoPlayer::NextGoalCost() const {
    BuildingServices* buildings = Service<BuildingServices>();
    int best = 0;
    if (buildings)
        for (Building* b : view_.Buildings()) {
            if (buildings->BuildingIsUnLock(b->buildingID) || !OnOpenIsland(b->Owner())) continue;
            const int gold = CostOf(buildings->GetBuildingConfig(b->buildingID), UserResourcesType::Gold);
            if (gold > 0 && (best == 0 || gold < best)) best = gold;
        }
    for (IslandLinkPoint* p : view_.LinkPoints())
        if (p->cost > 0 && (best == 0 || p->cost < best)) best = p->cost;
    return best;
}

void AutoPlayer::LogStatus() const {
    const UserDataServices* u = UserData();
    if (!u) return;
    char line[200];
    std::snprintf(line, sizeof line,
                  "autoplay: at %s gold %d, wood %d, stone %d, backpack worth %d, gold earned %lld",
                  Clock(Now()).c_str(), u->GetUserResources(UserResourcesType::Gold),
                  u->GetUserResources(UserResourcesType::Wood), u->GetUserResources(UserResourcesType::Stone),
                  BackpackValue(), goldEarned_);
    engine::Log::Info(line);
}

// ---- milestones ----------------------------------------------------------------------------

bool AutoPlayer::Reached(const std::string& name) const {
    return std::any_of(milestones_.begin(), milestones_.end(),
                       [&](const Milestone& m) { return m.name == name; });
}

void AutoPlayer::Reach(const std::string& name) {
    if (Reached(name)) return;
    milestones_.push_back({name, Now()});
    engine::Log::Info("autoplay: " + name + " at " + Clock(Now()));
}

void AutoPlayer::CheckMilestones() {
    BuildingServices* buildings = Service<BuildingServices>();
    MapServices* maps = Service<MapServices>();
    if (!buildings || !maps) return;
    if (buildings->BuildingIsUnLock(0)) Reach("farm unlocked");
    if (buildings->BuildingIsUnLock(1)) Reach("pasture unlocked");
    // Islands in the order of their numbers, whatever order the level lists their signs in.
    std::vector<int> islands;
    for (IslandLinkPoint* p : view_.LinkPoints(true)) islands.push_back(p->mapID);
    std::sort(islands.begin(), islands.end());
    for (int id : islands)
        if (maps->MapIsUnlock(id)) Reach("island " + std::to_string(id) + " open");
    bool everyBuilding = !buildings->buildingConfigs.empty();
    for (const BuildingConfig& row : buildings->buildingConfigs)
        everyBuilding = everyBuilding && buildings->BuildingIsUnLock(row.BuildingID);
    if (everyBuilding) Reach("every building unlocked");
    bool everyIsland = true;
    for (IslandLinkPoint* p : view_.LinkPoints(true))
        everyIsland = everyIsland && maps->MapIsUnlock(p->mapID);
    if (everyIsland) Reach("every island open");
    // Every task a character offers, handed in at least once.
    std::set<int> offered;
    for (NPC* n : view_.Characters(true))
        if (n->acceptTaskID >= 0) offered.insert(n->acceptTaskID);
    const bool allTasks =
        std::all_of(offered.begin(), offered.end(), [&](int id) { return handedIn_.count(id) > 0; });
    if (!offered.empty() && allTasks) Reach("all tasks done");
    done_ = Reached("every building unlocked") && Reached("every island open") &&
            (profile_ == Profile::Wander || offered.empty() || allTasks);
}

void AutoPlayer::CheckProgress() {
    const UserDataServices* u = UserData();
    if (!u) return;
    const int gold = u->GetUserResources(UserResourcesType::Gold);
    const int wood = u->GetUserResources(UserResourcesType::Wood);
    const int stone = u->GetUserResources(UserResourcesType::Stone);
    // What came in, as against what was spent: the long-play report reads income from it.
    if (lastGold_ >= 0 && gold > lastGold_) goldEarned_ += gold - lastGold_;
    const bool moved = gold != lastGold_ || wood != lastWood_ || stone != lastStone_ ||
                       (!milestones_.empty() && milestones_.back().seconds >= lastProgress_);
    lastGold_ = gold;
    lastWood_ = wood;
    lastStone_ = stone;
    if (moved) {
        lastProgress_ = Now();
        stalled_ = false;
        return;
    }
    if (stalled_ || Now() - lastProgress_ < kStallSeconds) return;
    // Nothing came in and nothing was spent for five minutes of play: a player would have found
    // something to do, so the pace measured from here on says nothing.
    stalled_ = true;
    std::string line = "at " + Clock(Now()) + ": no milestone and no change of gold (" +
                       std::to_string(gold) + "), wood or stone since " + Clock(lastProgress_) +
                       "; last plan: " + lastPlan_;
    stalls_.push_back(line);
    engine::Log::Error("autoplay: stalled " + line);
}

std::string AutoPlayer::StockText(int buildingID) const {
    BuildingServices* buildings = Service<BuildingServices>();
    const BuildingData* data = buildings ? buildings->GetBuildingData(buildingID) : nullptr;
    if (!data) return "locked";
    std::string text;
    for (const BuildingGoodsData& g : data->GoodsDatas) {
        if (g.Count <= 0) continue;
        if (!text.empty()) text += ", ";
        text += std::to_string(g.Count) + " x " + std::to_string(g.ItemID);
    }
    return text.empty() ? "empty" : text;
}

// ---- deciding ------------------------------------------------------------------------------

std::optional<AutoPlayer::Plan> AutoPlayer::Decide() {
    UIManager* ui = Manager<UIManager>();
    const std::string window = ui ? ui->GetCurrentPanelName() : "";
    if (!window.empty() && window != "UI_ControlMenu") return HandleWindow(window);
    // One look at what moves serves every choice below.
    view_.Look();
    if (auto away = StepAway()) return away;

    using Choice = std::optional<Plan> (AutoPlayer::*)();
    // A chest vanishes soon, so it comes first; gathering is what is left.
    static constexpr Choice kOrder[] = {
        &AutoPlayer::TutorialPlot,  &AutoPlayer::OpenChest,  &AutoPlayer::UnlockBuilding,
        &AutoPlayer::PayLinkPoint,  &AutoPlayer::Tasks,      &AutoPlayer::UpgradeDrones,
        &AutoPlayer::EmptyBuilding, &AutoPlayer::Sell,       &AutoPlayer::PickUpDrops,
        &AutoPlayer::ReadSign,      &AutoPlayer::ShakeFruit, &AutoPlayer::Fish,
        &AutoPlayer::Gather};
    for (Choice choice : kOrder)
        if (auto plan = (this->*choice)()) return plan;
    Plan idle;
    idle.what = "wait";
    idle.steps.push_back(Wait(1));
    if (++idleWaits_ % 30 == 0) engine::Log::Info("autoplay: nothing to do at " + Clock(Now()));
    return idle;
}

std::optional<AutoPlayer::Plan> AutoPlayer::HandleWindow(const std::string& window) {
    UIManager* ui = Manager<UIManager>();
    SceneObject* root = nullptr;
    if (ui)
        if (UIBase* w = ui->GetCurrentPanel()) root = &w->Owner();
    Plan plan;
    plan.what = "window " + window;
    auto tapFirst = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (SceneObject* o = root ? VisibleWidgetUnder(*root, n, 0) : nullptr) {
                plan.steps.push_back(TapObject(*o));
                plan.steps.push_back(Wait(0.4));
                return true;
            }
        return false;
    };
    if (window == "UI_UnLockBuilding") {
        // Opened on the way (a tap meant for a tree by a locked building): pressing continue
        // without the costs only repeats the toast, so it is closed.
        const auto* unlock = ui ? dynamic_cast<const UI_UnLockBuilding*>(ui->GetCurrentPanel()) : nullptr;
        const BuildingServices* buildings = Service<BuildingServices>();
        const bool canPay =
            !unlock || !buildings || buildings->BuildingIsCanUnLock(unlock->buildingConfig.BuildingID);
        if (!(canPay ? tapFirst({"continuButton", "closeButton"}) : tapFirst({"closeButton"})))
            plan.steps.push_back(Wait(0.5));
        return plan;
    }
    if (window == "UI_DroneLevelUp") {
        // The window lists speed first, then count; each row has its own level-up button.
        SceneObject* button = nullptr;
        if (root && wantedUpgradeBuilding_ >= 0)
            button = VisibleWidgetUnder(*root, "levelUpButton", wantedUpgradeType_);
        wantedUpgradeBuilding_ = -1;
        if (button) {
            plan.steps.push_back(TapObject(*button));
            plan.steps.push_back(Wait(0.4));
        }
        if (!tapFirst({"closeButton"})) plan.steps.push_back(Wait(0.5));
        return plan;
    }
    if (window == "UI_DroneFreeLevelUp") {
        // The advert offer: a sensible player takes it and waits it out.
        if (profile_ == Profile::Sensible && tapFirst({"continueButton"})) {
            plan.steps.push_back(
                Until([ui] { return ui && ui->GetCurrentPanelName() != "UI_DroneFreeLevelUp"; }, 12));
            return plan;
        }
        if (!tapFirst({"backButton", "closeButton"})) plan.steps.push_back(Wait(0.5));
        return plan;
    }
    if (window == "UI_CollectFruiter") {
        // Back and forth within one press: each sweep shakes fruit off until the tree is empty
        // and the window closes by itself.
        plan.steps.push_back(DragAlong("collectSlider", {0, 1, 0, 1, 0, 1, 0, 1, 0}, 3));
        plan.steps.push_back(Wait(0.3));
        return plan;
    }
    if (window == "UI_ChestReward") {
        // A sensible player doubles the reward through the advert and waits it out.
        if (profile_ == Profile::Sensible && tapFirst({"getDoubleButton"})) {
            plan.steps.push_back(
                Until([ui] { return ui && ui->GetCurrentPanelName() != "UI_ChestReward"; }, 12));
            return plan;
        }
        if (!tapFirst({"getRewardButton", "closeButton"})) plan.steps.push_back(Wait(0.5));
        return plan;
    }
    if (window == "UI_GetCollectMapResoucese") {
        // The collect-all offer: the prop through an advert (sensible), else no thanks.
        if (profile_ == Profile::Sensible && tapFirst({"getRewardButton"})) {
            plan.steps.push_back(
                Until([ui] { return ui && ui->GetCurrentPanelName() != "UI_GetCollectMapResoucese"; }, 12));
            return plan;
        }
        if (!tapFirst({"closeButton", "backButton"})) plan.steps.push_back(Wait(0.5));
        return plan;
    }
    if (window == "UI_NpcTalk") {
        // Each tap completes the line being typed or goes on to the next.
        if (!tapFirst({"nextButton", "closeButton"})) plan.steps.push_back(Wait(0.5));
        return plan;
    }
    // Any other window: its usual way out.
    if (!tapFirst({"continuButton", "continueButton", "getRewardButton", "nextButton", "closeButton",
                   "colseButton", "backButton", "backToGameButton"}))
        plan.steps.push_back(Wait(0.5));
    return plan;
}

std::optional<AutoPlayer::Plan> AutoPlayer::TutorialPlot() {
    const UserDataServices* u = UserData();
    if (!u || !u->IsGuide() || u->GetGuideStep() != 0) return std::nullopt;
    SceneObject* plot = view_.Named("ProductionArea_0");
    if (!plot || Ignored(*plot)) return std::nullopt;
    Plan plan;
    plan.what = "tutorial plot";
    plan.target.Reset(plot);
    plan.steps.push_back(Walk(*plot));
    plan.steps.push_back(TapUntil(
        "interactiveButton", 1.0, [u] { return !u->IsGuide() || u->GetGuideStep() != 0; }, 6));
    // Cleared or not, the player moves on: the plot is left alone for a while.
    plan.finished = [this, plot = engine::Ref<SceneObject>(plot)](bool) {
        if (SceneObject* p = plot.Get()) LeaveAlone(*p, kIgnoreSeconds);
    };
    return plan;
}

std::optional<AutoPlayer::Plan> AutoPlayer::UnlockBuilding() {
    BuildingServices* buildings = Service<BuildingServices>();
    if (!buildings) return std::nullopt;
    Building* best = nullptr;
    int bestGold = 0;
    for (Building* b : view_.Buildings()) {
        const int id = b->buildingID;
        if (buildings->BuildingIsUnLock(id) || !buildings->BuildingIsCanUnLock(id)) continue;
        if (!OnOpenIsland(b->Owner()) || Ignored(b->Owner())) continue;
        const int gold = CostOf(buildings->GetBuildingConfig(id), UserResourcesType::Gold);
        if (!best || gold < bestGold) {
            best = b;
            bestGold = gold;
        }
    }
    if (!best) return std::nullopt;
    const int id = best->buildingID;
    Plan plan;
    plan.what = "unlock " + BuildingObjectName(id);
    plan.target.Reset(&best->Owner());
    plan.steps.push_back(Walk(best->Owner()));
    plan.steps.push_back(TapUntil(
        "interactiveButton", 1.5,
        [] {
            UIManager* ui = Manager<UIManager>();
            return ui && ui->GetCurrentPanelName() == "UI_UnLockBuilding";
        },
        5));
    return plan;
}

std::optional<AutoPlayer::Plan> AutoPlayer::PayLinkPoint() {
    MapServices* maps = Service<MapServices>();
    BuildingServices* buildings = Service<BuildingServices>();
    if (!maps) return std::nullopt;
    const int gold = Gold();
    if (gold <= 0) return std::nullopt;
    // A building still to unlock on an open island comes first, unless the island is paid off now.
    bool buildingWaits = false;
    if (buildings)
        for (Building* b : view_.Buildings())
            if (!buildings->BuildingIsUnLock(b->buildingID) && OnOpenIsland(b->Owner())) buildingWaits = true;
    for (IslandLinkPoint* p : view_.LinkPoints()) {
        if (maps->MapIsUnlock(p->mapID) || p->cost <= 0) continue;
        // Reached from the island before it.
        if (p->mapID > 0 && !maps->MapIsUnlock(p->mapID - 1)) continue;
        if (Ignored(p->Owner())) continue;
        const bool payOff = gold >= p->cost;
        const bool payIn = !buildingWaits && gold >= std::min(p->cost, 150);
        if (!payOff && !payIn) continue;
        Plan plan;
        plan.what = "pay " + p->Owner().Name();
        plan.target.Reset(&p->Owner());
        plan.steps.push_back(Walk(p->Owner()));
        const int mapID = p->mapID;
        plan.steps.push_back(
            Until([this, maps, mapID] { return maps->MapIsUnlock(mapID) || Gold() <= 0; }, 25));
        return plan;
    }
    return std::nullopt;
}

std::optional<AutoPlayer::Plan> AutoPlayer::UpgradeDrones() {
    if (profile_ == Profile::Wander) return std::nullopt;
    BuildingServices* buildings = Service<BuildingServices>();
    if (!buildings) return std::nullopt;
    const int gold = Gold();
    // Upgrades are paid from what is left over after the next unlock, so they never hold it up.
    const int reserve = NextGoalCost();
    Building* best = nullptr;
    int bestCost = 0, bestType = 0;
    for (Building* b : view_.Buildings()) {
        const BuildingData* data = buildings->GetBuildingData(b->buildingID);
        if (!data || Ignored(b->Owner())) continue;
        const int levels[2] = {data->DroneSpeedLevel, data->DroneCountLevel};
        // Drones pay where there is work for them: a farm's plots want a few, a pasture's few
        // animals hardly any more than one.
        const bool farm = dynamic_cast<Building_Farm*>(b) != nullptr;
        const int cap = farm ? kFarmDroneLevels : kPastureDroneLevels;
        for (int type = 0; type < 2; ++type) {
            if (levels[type] >= cap || buildings->DronePropertyIsMaxLevel(b->buildingID, levels[type]))
                continue;
            const DroneLevelConfig row = buildings->GetDroneLevelConfig(b->buildingID, levels[type]);
            const int cost = type == 0 ? row.SpeedCost : row.CountCost;
            if (cost <= 0 || gold - cost < reserve) continue;
            if (!best || cost < bestCost) {
                best = b;
                bestCost = cost;
                bestType = type;
            }
        }
    }
    if (!best) return std::nullopt;
    Plan plan;
    plan.what = "upgrade drones at " + best->Owner().Name() + " for " + std::to_string(bestCost);
    plan.target.Reset(&best->Owner());
    // The action button may reach an animal or a drop before the building: away, and again soon.
    plan.stepAwayOnFail = true;
    const int id = best->buildingID;
    plan.steps.push_back(Walk(best->Owner()));
    Step open = TapUntil(
        "interactiveButton", 1.5,
        [this, buildings, id, type = bestType] {
            // The first tap may only empty the stock; the window comes a moment later.
            UIManager* ui = Manager<UIManager>();
            const bool open = ui && ui->GetCurrentPanelName() == "UI_DroneLevelUp";
            if (open) {
                wantedUpgradeBuilding_ = id;
                wantedUpgradeType_ = type;
            }
            return open || !buildings->GetBuildingData(id);
        },
        8);
    // A hen by the barn door takes the tap first: wait until the button means the building.
    open.tapWhen = ContextIsBuilding;
    plan.steps.push_back(open);
    return plan;
}

std::optional<AutoPlayer::Plan> AutoPlayer::EmptyBuilding() {
    BuildingServices* buildings = Service<BuildingServices>();
    const ItemServices* items = Service<ItemServices>();
    if (!buildings || !items || Now() - lastEmptied_ < kEmptyEvery || !BackpackHasRoom()) return std::nullopt;
    // The stock worth the most gold for the walk to it, as a player weighs a full barn across the
    // island against a few ears of wheat next door.
    const Vec2 at = PlayerPosition();
    Building* best = nullptr;
    int bestWorth = 0;
    float bestScore = 0;
    for (Building* b : view_.Buildings()) {
        const int id = b->buildingID;
        if (!buildings->BuildingHasGoods(id) || Ignored(b->Owner())) continue;
        int worth = 0;
        if (const BuildingData* data = buildings->GetBuildingData(id))
            for (const BuildingGoodsData& g : data->GoodsDatas)
                worth += g.Count * items->GetItemConfig(g.ItemID).Money;
        const float walk = Vec2::Distance(b->transform().Position2D(), at);
        const float score = static_cast<float>(worth) / (walk + kEmptyWalkBase);
        if (!best || score > bestScore) {
            best = b;
            bestWorth = worth;
            bestScore = score;
        }
    }
    if (!best) return std::nullopt;
    const int id = best->buildingID;
    Plan plan;
    plan.what = "empty " + best->Owner().Name() + " (goods worth " + std::to_string(bestWorth) + ")";
    plan.target.Reset(&best->Owner());
    plan.stepAwayOnFail = true;
    plan.steps.push_back(Walk(best->Owner()));
    Step take = TapUntil(
        "interactiveButton", 1.0, [buildings, id] { return !buildings->BuildingHasGoods(id); }, 8);
    take.tapWhen = ContextIsBuilding;
    plan.steps.push_back(take);
    // The poured-out goods land around the building's door.
    plan.steps.push_back(Wait(1.5));
    plan.finished = [this](bool) { lastEmptied_ = Now(); };
    return plan;
}

std::optional<AutoPlayer::Plan> AutoPlayer::Sell() {
    const int value = BackpackValue();
    if (value <= 0) return std::nullopt;
    const int goal = NextGoalCost();
    const bool full = !BackpackHasRoom();
    const bool worth = value >= kSellValue || (goal > 0 && Gold() < goal && Gold() + value >= goal);
    const bool due = Now() - lastSale_ > kSellEvery;
    if (!full && !worth && !due) return std::nullopt;
    SceneObject* shop = view_.Named("Shop");
    if (!shop || Ignored(*shop)) return std::nullopt;
    Plan plan;
    plan.what = "sell";
    plan.target.Reset(shop);
    plan.stepAwayOnFail = true;
    // The shop sells when the player's contact with it begins: goods that landed in the backpack
    // while the player stood at the counter (a stock poured out beside it, drops picked up there)
    // are sold by stepping off and coming back, as a player would.
    const Player* player = view_.PlayerNow();
    if (player && player->IsTouching(*shop)) {
        plan.what = "sell, stepping off the counter first";
        plan.steps.push_back(MoveAway(shop->transform().Position2D()));
    }
    plan.steps.push_back(Walk(*shop));
    // The coins fly in from the counter.
    plan.steps.push_back(Until([this] { return BackpackValue() == 0; }, 3));
    const int goldBefore = Gold();
    // The shop sells when the player's contact with it begins: one who was already standing at
    // the counter sold nothing, and must step away and come back.
    Step sold = Until([this, goldBefore] { return Gold() > goldBefore; }, 1.5);
    sold.mustHold = true;
    plan.steps.push_back(sold);
    plan.steps.push_back(Wait(1.5));
    plan.finished = [this, goldBefore](bool ok) {
        lastSale_ = Now();
        if (ok && Gold() > goldBefore) Reach("first sale");
    };
    return plan;
}

std::optional<AutoPlayer::Plan> AutoPlayer::ReadSign() {
    if (profile_ == Profile::Wander) return std::nullopt;
    const UserDataServices* u = UserData();
    if (!u) return std::nullopt;
    const Vec2 at = PlayerPosition();
    TipsObject* best = nullptr;
    float bestDistance = kSignReach;
    for (TipsObject* t : view_.Signs()) {
        if (u->GetTipsIsLooked(t->tipsID) || Ignored(t->Owner()) || !OnOpenIsland(t->Owner())) continue;
        const float d = Vec2::Distance(t->transform().Position2D(), at);
        if (d < bestDistance) {
            best = t;
            bestDistance = d;
        }
    }
    if (!best) return std::nullopt;
    Plan plan;
    plan.what = "read " + best->Owner().Name();
    plan.target.Reset(&best->Owner());
    const int id = best->tipsID;
    plan.steps.push_back(Walk(best->Owner()));
    plan.steps.push_back(TapUntil(
        "tipsInteractiveButton", 1.0, [u, id] { return u->GetTipsIsLooked(id); }, 4));
    // The hint window is read for a moment, then closed like any other window.
    plan.steps.push_back(Wait(1.5));
    return plan;
}

std::optional<AutoPlayer::Plan> AutoPlayer::ShakeFruit() {
    if (profile_ == Profile::Wander || !BackpackHasRoom()) return std::nullopt;
    const Vec2 at = PlayerPosition();
    Fruiter* best = nullptr;
    float bestDistance = kFruitReach;
    for (Fruiter* f : view_.FruitTrees()) {
        if (!f->CanCollect() || Ignored(f->Owner()) || !OnOpenIsland(f->Owner())) continue;
        const float d = Vec2::Distance(f->transform().Position2D(), at);
        if (d < bestDistance) {
            best = f;
            bestDistance = d;
        }
    }
    if (!best) return std::nullopt;
    Plan plan;
    plan.what = "shake " + best->Owner().Name();
    plan.target.Reset(&best->Owner());
    plan.steps.push_back(Walk(best->Owner()));
    plan.steps.push_back(TapUntil(
        "collectFruiterButton", 1.0,
        [] {
            UIManager* ui = Manager<UIManager>();
            return ui && ui->GetCurrentPanelName() == "UI_CollectFruiter";
        },
        5));
    // The shaking itself is the window's; the tree is left alone until it has grown again.
    plan.finished = [this, tree = engine::Ref<SceneObject>(&best->Owner())](bool) {
        if (SceneObject* t = tree.Get()) LeaveAlone(*t, 30);
    };
    return plan;
}

std::optional<AutoPlayer::Plan> AutoPlayer::Fish() {
    if (profile_ == Profile::Wander || Now() - lastFished_ < kFishEvery || !BackpackHasRoom())
        return std::nullopt;
    const Vec2 at = PlayerPosition();
    FishingPoint* best = nullptr;
    float bestDistance = 0;
    for (FishingPoint* f : view_.FishingSpots()) {
        if (Ignored(f->Owner()) || !OnOpenIsland(f->Owner())) continue;
        const float d = Vec2::Distance(f->transform().Position2D(), at);
        if (!best || d < bestDistance) {
            best = f;
            bestDistance = d;
        }
    }
    if (!best) return std::nullopt;
    lastFished_ = Now();
    Plan plan;
    plan.what = "fish at " + best->Owner().Name();
    plan.target.Reset(&best->Owner());
    auto hud = []() -> UI_ControlMenu* {
        UIManager* ui = Manager<UIManager>();
        return ui ? ui->GetWindows<UI_ControlMenu>() : nullptr;
    };
    plan.steps.push_back(Walk(best->Owner()));
    Step cast = TapUntil(
        "interactiveButton", 1.0, [this] { return VisibleWidget("fishedButton") != nullptr; }, 4);
    cast.tapWhen = [hud] {
        UI_ControlMenu* m = hud();
        return m && m->interactiveType == Player::kKindFishing;
    };
    plan.steps.push_back(cast);
    // The marker runs to and fro; the catch is reeled in as it crosses the middle.
    Step aim = Until(
        [hud] {
            UI_ControlMenu* m = hud();
            return m && m->fishingProgress >= kFishAimLow && m->fishingProgress <= kFishAimHigh;
        },
        10);
    plan.steps.push_back(aim);
    plan.steps.push_back(Tap("fishedButton"));
    // The catch shows above the player, then flies into the backpack.
    plan.steps.push_back(Wait(2));
    return plan;
}

std::optional<AutoPlayer::Plan> AutoPlayer::Tasks() {
    if (profile_ == Profile::Wander) return std::nullopt;
    UserDataServices* u = UserData();
    if (!u) return std::nullopt;
    // A character with a complete task to take back, or with one to offer while there is room.
    const Vec2 at = PlayerPosition();
    NPC* best = nullptr;
    float bestDistance = 0;
    for (NPC* n : view_.Characters()) {
        const bool handIn = n->isCommitTask;
        // Each character's request is done once; its task comes back, but the wood and stone
        // are wanted for building after that.
        const bool take = n->isAcceptTask && !u->TaskIsMax() && handedIn_.count(n->acceptTaskID) == 0;
        if ((!handIn && !take) || Ignored(n->Owner()) || !OnOpenIsland(n->Owner())) continue;
        const float d = Vec2::Distance(n->transform().Position2D(), at);
        if (!best || d < bestDistance) {
            best = n;
            bestDistance = d;
        }
    }
    if (!best) return std::nullopt;
    Plan plan;
    plan.what = std::string(best->isCommitTask ? "hand in at " : "take a task from ") + best->Owner().Name();
    plan.target.Reset(&best->Owner());
    plan.steps.push_back(Walk(best->Owner()));
    plan.steps.push_back(TapUntil(
        "npcInteractiveButton", 1.0,
        [] {
            UIManager* ui = Manager<UIManager>();
            return ui && ui->GetCurrentPanelName() == "UI_NpcTalk";
        },
        6));
    // The talk itself is the window's (its lines are tapped through); afterwards the character
    // is left alone for a moment, whatever it said.
    plan.finished = [this, npc = engine::Ref<SceneObject>(&best->Owner())](bool) {
        if (SceneObject* n = npc.Get()) LeaveAlone(*n, 20);
    };
    return plan;
}

std::optional<AutoPlayer::Plan> AutoPlayer::OpenChest() {
    // A chest that pops out is worth a detour before it vanishes.
    const Vec2 at = PlayerPosition();
    SceneObject* best = nullptr;
    float bestDistance = kChestReach;
    for (ChestItem* c : view_.Chests()) {
        SceneObject& o = c->Owner();
        if (Ignored(o) || !OnOpenIsland(o)) continue;
        const float d = Vec2::Distance(o.transform().Position2D(), at);
        if (d < bestDistance) {
            best = &o;
            bestDistance = d;
        }
    }
    if (!best) return std::nullopt;
    Plan plan;
    plan.what = "open " + best->Name();
    plan.target.Reset(best);
    engine::Ref<SceneObject> chest(best);
    plan.abort = [chest] { return !chest || !chest->ActiveInHierarchy(); };
    plan.steps.push_back(Walk(*best));
    plan.steps.push_back(Wait(0.5));
    // Opened or not, it is not walked to again.
    plan.finished = [this, chest](bool) {
        if (SceneObject* c = chest.Get()) LeaveAlone(*c, kIgnoreSeconds);
    };
    return plan;
}

std::optional<AutoPlayer::Plan> AutoPlayer::PickUpDrops() {
    if (!BackpackHasRoom()) return std::nullopt;
    const Vec2 at = PlayerPosition();
    SceneObject* best = nullptr;
    float bestDistance = kDropReach;
    for (SceneObject* o : view_.Drops()) {
        if (Ignored(*o) || !OnOpenIsland(*o)) continue;
        const float d = Vec2::Distance(o->transform().Position2D(), at);
        if (d < bestDistance) {
            best = o;
            bestDistance = d;
        }
    }
    if (!best) return std::nullopt;
    Plan plan;
    plan.what = "pick up";
    plan.target.Reset(best);
    engine::Ref<SceneObject> drop(best);
    // Drops near the player fly to it by themselves: once it is gone the walk is over.
    plan.abort = [drop] { return !drop || !drop->ActiveInHierarchy(); };
    plan.steps.push_back(Walk(*best));
    // A drop let go while the backpack was full waits for a new touch: standing on it does
    // nothing, so one still there is left a while instead of being walked to frame after frame.
    plan.finished = [this, drop](bool) {
        if (SceneObject* d = drop.Get(); d && d->ActiveInHierarchy()) LeaveAlone(*d, kDropIgnoreSeconds);
    };
    return plan;
}

void AutoPlayer::Shortfall(int& wood, int& stone) const {
    wood = stone = 0;
    BuildingServices* buildings = Service<BuildingServices>();
    const UserDataServices* u = UserData();
    if (!buildings || !u) return;
    // The cheapest building still locked on an open island is what the player saves for.
    const BuildingConfig* next = nullptr;
    int nextGold = 0;
    for (Building* b : view_.Buildings()) {
        if (buildings->BuildingIsUnLock(b->buildingID) || !OnOpenIsland(b->Owner())) continue;
        const BuildingConfig& row = buildings->GetBuildingConfig(b->buildingID);
        const int gold = CostOf(row, UserResourcesType::Gold);
        if (!next || gold < nextGold) {
            next = &row;
            nextGold = gold;
        }
    }
    // A held task asking for wood or stone wants it too (its progress is what is held).
    constexpr int kTaskWood = 1, kTaskStone = 2;
    for (const TaskData& t : const_cast<UserDataServices*>(u)->GetTaskDatas()) {
        if (!t.HasTask() || t.IsComplete()) continue;
        const TaskServices* tasks = Service<TaskServices>();
        if (!tasks) continue;
        const TaskConfig* row = &tasks->GetTaskConfig(t.taskID);
        if (row->Condition == kTaskWood)
            wood = std::max(wood, t.target - u->GetUserResources(UserResourcesType::Wood));
        if (row->Condition == kTaskStone)
            stone = std::max(stone, t.target - u->GetUserResources(UserResourcesType::Stone));
    }
    if (!next) return;
    for (size_t i = 0; i < next->BuildingCostType.size() && i < next->BuildingCost.size(); ++i) {
        const int type = next->BuildingCostType[i];
        if (type == static_cast<int>(UserResourcesType::Wood))
            wood = std::max(wood, next->BuildingCost[i] - u->GetUserResources(UserResourcesType::Wood));
        if (type == static_cast<int>(UserResourcesType::Stone))
            stone = std::max(stone, next->BuildingCost[i] - u->GetUserResources(UserResourcesType::Stone));
    }
}

AutoPlayer::Step AutoPlayer::MoveAway(Vec2 from) const {
    Vec2 away = PlayerPosition() - from;
    if (away.Length() < 0.05f) away = Vec2(0, -1);
    Step s;
    ScriptCommand c;
    c.kind = ScriptCommand::Kind::Move;
    c.direction = away.Normalized();
    c.seconds = kStepAwaySeconds;
    c.text = "move away";
    s.command = std::move(c);
    return s;
}

std::optional<AutoPlayer::Plan> AutoPlayer::StepAway() {
    SceneObject* from = stepAwayFrom_.Get();
    stepAwayFrom_.Reset();
    if (!from) return std::nullopt;
    Plan plan;
    plan.what = "step away from " + from->Name();
    plan.steps.push_back(MoveAway(from->transform().Position2D()));
    return plan;
}

std::optional<AutoPlayer::Plan> AutoPlayer::Gather() {
    const Vec2 at = PlayerPosition();
    // What the next building lacks steers the choice: trees for wood, stones for stone.
    int needWood = 0, needStone = 0;
    Shortfall(needWood, needStone);
    SceneObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::infinity();
    bool bestIsAnimal = false;
    for (const AutoPlayerView::Gatherable& g : view_.Gatherables()) {
        SceneObject& o = *g.object;
        const WorldResources* resource = g.resource;
        const bool animal = profile_ == Profile::Sensible && o.CompareTag(WorldTag::kNeutralAnimal);
        if (!resource && !animal) continue;
        if (Ignored(o) || !OnOpenIsland(o)) continue;
        // Animals pay better: a sensible player walks a little further for one, unless the
        // next building waits for wood or stone.
        float weight = 1.f;
        if (animal) weight = needWood + needStone > 0 ? 1.2f : 0.8f;
        if (resource) {
            const bool tree = resource->resourceConfig.Kind() == ResourceKind::Tree;
            if ((tree && needWood > 0) || (!tree && needStone > 0)) weight = 0.4f;
        }
        const float score = Vec2::Distance(o.transform().Position2D(), at) * weight;
        if (score < bestScore) {
            best = &o;
            bestScore = score;
            bestIsAnimal = animal;
        }
    }
    if (!best) return std::nullopt;
    Plan plan;
    plan.what = bestIsAnimal ? "hunt " + best->Name() : "gather " + best->Name();
    plan.target.Reset(best);
    engine::Ref<SceneObject> target(best);
    auto gone = [target] { return !target || !target->ActiveInHierarchy(); };
    plan.steps.push_back(Walk(*best));
    if (bestIsAnimal) {
        // Animals run: catch up, strike, and again.
        for (int i = 0; i < 8; ++i) {
            Step strike = TapUntil("attackButton", kAttackTapEvery, gone, 1.2);
            strike.mustHold = false;  // not caught yet: run after it again
            plan.steps.push_back(strike);
            plan.steps.push_back(Walk(*best));
        }
    } else {
        plan.steps.push_back(TapUntil("interactiveButton", kGatherTapEvery, gone, 10));
        // What it gave is thrown out around it.
        plan.steps.push_back(Wait(0.2));
    }
    plan.abort = gone;
    // A target that is still there afterwards was out of reach of the buttons: leave it a while.
    plan.finished = [this, target](bool) {
        if (SceneObject* t = target.Get(); t && t->ActiveInHierarchy()) LeaveAlone(*t, 30);
    };
    return plan;
}
