#include "ui/NextGoalLine.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TemplateLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/GameLookup.h"
#include "guide/GuideManager.h"
#include "player/Player.h"
#include "player/PlayerManager.h"
#include "production/BuildingManager.h"
#include "production/services/BuildingServices.h"
#include "save/UserDataServices.h"
#include "tables/LanguageServices.h"
#include "tasks/NpcManager.h"
#include "tasks/services/TaskServices.h"
#include "world/MapManager.h"
#include "world/PoolManager.h"
#include "world/services/MapServices.h"

namespace {
constexpr const char* kArrowTemplate = "GuidePointer";
}  // namespace

void NextGoalLine::FirstFrame() {
    guide_.Reset(Game().FindManager<GuideManager>());
    engine::Ref<NextGoalLine> self(this);
    if (engine::Button* b = button.Get())
        b->onClick.AddListener([self] {
            if (NextGoalLine* line = self.Get()) line->OnTap();
        });
    if (Game().Loaded()) Refresh();
}

void NextGoalLine::Tick(float dt) {
    if (!Game().Loaded()) return;
    sinceRefresh_ += dt;
    if (sinceRefresh_ >= kRefreshSeconds) Refresh();
    PlaceUnderTaskPanel();
    MoveArrow();
}

void NextGoalLine::Destroyed() {
    if (engine::SceneObject* arrow = arrow_.Get()) arrow->Destroy();
}

NextGoalSources NextGoalLine::Sources() const {
    NextGoalSources s;
    GameLookup& game = Game();
    s.user = game.FindService<UserDataServices>();
    s.tasks = game.FindService<TaskServices>();
    s.buildings = game.FindService<BuildingServices>();
    s.map = game.FindService<MapServices>();
    s.buildingManager = game.FindManager<BuildingManager>();
    s.mapManager = game.FindManager<MapManager>();
    s.npcManager = game.FindManager<NpcManager>();
    s.pools = game.FindManager<PoolManager>();
    if (PlayerManager* players = game.FindManager<PlayerManager>())
        if (Player* player = players->player.Get()) s.player = &player->Owner();
    s.reach = &reach_;
    return s;
}

void NextGoalLine::Refresh() {
    sinceRefresh_ = 0;
    reach_.NextRound();
    const NextGoalSources sources = Sources();
    NextGoal goal = NextGoalChooser(sources).Choose();
    const std::string name = goal.IsNone() ? "none, everything is open" : goal.ObjectName();
    if (name != reported_) {
        engine::Log::Info("next goal: " + name);
        // The arrow was asked for that goal; a new one waits for its own tap.
        if (!reported_.empty()) arrowWanted_ = false;
        reported_ = name;
    }
    current_ = goal;
    const LanguageServices* language = Game().FindService<LanguageServices>();
    if (engine::Text* label = text.Get(); label && language)
        label->text = NextGoalText(current_, *language, sources.map);
    if (Owner().ActiveSelf() == current_.IsNone()) Owner().SetActive(!current_.IsNone());
}

void NextGoalLine::OnTap() {
    arrowWanted_ = !arrowWanted_;
    engine::Log::Info(std::string("next goal arrow ") + (arrowWanted_ ? "on: " : "off: ") +
                      (current_.place ? current_.place->Name() : std::string("nowhere")));
    MoveArrow();
}

bool NextGoalLine::TutorialPointerShown() const {
    const GuideManager* guide = guide_.Get();
    if (!guide) return false;
    const engine::SceneObject* pointer = guide->guideTransform.Get();
    return pointer && pointer->ActiveInHierarchy() && guide->guideTarget.Get() != nullptr;
}

bool NextGoalLine::ArrowShown() const {
    const engine::SceneObject* arrow = arrow_.Get();
    return arrow && arrow->ActiveSelf();
}

void NextGoalLine::MoveArrow() {
    engine::SceneObject* place = current_.place.Get();
    const bool show = arrowWanted_ && place && place->ActiveInHierarchy() && !TutorialPointerShown();
    engine::SceneObject* arrow = arrow_.Get();
    if (!arrow && show)
        if (engine::TemplateLoader* templates = Game().Env().templates) {
            arrow = templates->Instantiate(GetScene(), kArrowTemplate, nullptr);
            if (arrow) arrow->SetName("NextGoalArrow");
            arrow_.Reset(arrow);
        }
    if (!arrow) return;
    if (arrow->ActiveSelf() != show) arrow->SetActive(show);
    if (show) {
        const engine::Vec2 at = place->transform().Position2D();
        arrow->transform().SetPosition({at.x, at.y, 0});
    }
}

void NextGoalLine::PlaceUnderTaskPanel() {
    auto* place = Owner().GetComponent<engine::RectTransform>();
    if (!place) return;
    if (!homeKnown_) {
        home_ = place->anchoredPosition;
        homeKnown_ = true;
    }
    const engine::SceneObject* panel = taskGroup.Get();
    const auto* panelPlace = panel ? panel->GetComponent<engine::RectTransform>() : nullptr;
    if (!panelPlace) return;
    engine::Vec2 at = {home_.x, panelPlace->anchoredPosition.y};
    if (panel->ActiveSelf()) at.y -= panelPlace->sizeDelta.y + kGap;
    place->anchoredPosition = at;
}
