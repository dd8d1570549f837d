/*
 * Turns the chooser's answer into a HUD line and an arrow in the world. Refresh stores the goal in
 * current_, and the other steps read it from there: once the game is loaded, Tick renews the goal
 * when due, then sizes and places the plate, then moves the arrow, so both follow the goal just
 * chosen. A tap changes arrowWanted_ alone; MoveArrow decides whether the arrow may show. The
 * plate is measured again when its text, unit or scale has changed.
 */
#include "ui/NextGoalLine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TemplateLoader.h"
#include "engine/render/TextCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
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
    // The listener holds a Ref and tests it at the click, so a click for which the Ref yields no
    // line does nothing.
    engine::Ref<NextGoalLine> self(this);
    if (engine::Button* b = button.Get())
        b->onClick.AddListener([self] {
            if (NextGoalLine* line = self.Get()) line->OnTap();
        });
    // While loading is still under way the first choice is left to Tick, which makes it after half
    // a second of loaded frames.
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
    // MoveArrow makes the arrow as an object of its own, so it has to be removed here; before the
    // first showing there is none.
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
    // This is the address of a member, so the sources must not outlive this component.
    s.reach = &reach_;
    return s;
}

void NextGoalLine::Refresh() {
    sinceRefresh_ = 0;
    reach_.NextRound();
    const NextGoalSources sources = Sources();
    NextGoal goal = NextGoalChooser(sources).Choose();
    const std::string name = goal.IsNone() ? "none, everything is open" : goal.ObjectName();
    // Goals are compared by name: going from Building_0 to Building_1 drops the arrow, while a
    // goal that keeps its name keeps the arrow and still replaces current_ below.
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
    // The two flags are equal just when the object is in the wrong state: active without a goal,
    // or inactive with one.
    if (Owner().ActiveSelf() == current_.IsNone()) Owner().SetActive(!current_.IsNone());
}

void NextGoalLine::OnTap() {
    // The tap flips the wish and not what is seen, so the log can say "on" while the tutorial's
    // pointer still holds the arrow back.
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
    // The arrow is made at its first showing and afterwards switched on and off; if no object
    // comes back, the next call tries again.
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
    // The layout's own values are read once, before this method and FitPlate overwrite them;
    // reading them later would take a moved and widened plate for the home one.
    if (!homeKnown_) {
        home_ = place->anchoredPosition;
        homeWidth_ = place->sizeDelta.x;
        homeKnown_ = true;
    }
    FitPlate();
    const engine::SceneObject* panel = taskGroup.Get();
    const auto* panelPlace = panel ? panel->GetComponent<engine::RectTransform>() : nullptr;
    if (!panelPlace) return;
    // With the panel at y -20 and 100 high, the line goes to -20 - (100 + 12) = -132, or to -20
    // while the panel is hidden.
    engine::Vec2 at = {home_.x, panelPlace->anchoredPosition.y};
    if (panel->ActiveSelf()) at.y -= panelPlace->sizeDelta.y + kGap;
    place->anchoredPosition = at;
}

void NextGoalLine::FitPlate() {
    auto* place = Owner().GetComponent<engine::RectTransform>();
    const engine::Text* label = text.Get();
    const auto* labelPlace = label ? label->Owner().GetComponent<engine::RectTransform>() : nullptr;
    const engine::Canvas* canvas = place ? place->GetCanvas() : nullptr;
    engine::TextCache* texts = GetScene().GetModule<engine::TextCache>();
    if (!labelPlace || !canvas || !texts) return;
    const float unit = canvas->ScaleFactor(), scale = canvas->textScale;
    if (label->text == fitted_.text && unit == fitted_.unit && scale == fitted_.scale) return;
    fitted_ = {label->text, unit, scale};
    // The label fills the plate but for its margins.
    const float insetX = -labelPlace->sizeDelta.x;
    // The label's sizeDelta is negative by its margins: a plate 60 high with a label at -10 leaves
    // 50 units, turned into pixels by unit.
    const float labelHeight = (place->sizeDelta.y + labelPlace->sizeDelta.y) * unit;
    // The lines the text is drawn in at a plate `width` wide, as Text draws them.
    auto linesAt = [&](float width, float& grow) {
        const float room = (width - insetX) * unit;
        grow = label->FittedTextScale(*texts, room, labelHeight, unit, scale);
        const float want = label->fontSize * unit * grow;
        // Text is laid out at a whole pixel size, so the room is scaled alike to keep the same
        // line breaks: at a wanted 20.4, drawn at 20, a room of 510 counts as 500.
        const int px = std::max(1, static_cast<int>(std::lround(want)));
        return texts->Layout(label->text, label->richText, px, room * px / want, label->lineSpacing)
            .lines.size();
    };
    float grow = 1;
    float width = homeWidth_;
    if (linesAt(width, grow) > 1 || grow < scale) {
        // One line at the full size, as wide as it needs.
        const float want = label->fontSize * unit * scale;
        const int px = std::max(1, static_cast<int>(std::lround(want)));
        // Undoes the rounding, then returns to layout units: 400 pixels measured at 20 for a
        // wanted 20.4, with unit 2, give 408 / 2 = 204.
        const float oneLine =
            texts->Layout(label->text, label->richText, px, 0, label->lineSpacing).width * want / px / unit;
        // std::clamp needs its lower bound not above the upper one, hence the max for a home width
        // beyond kMaxWidth.
        width = std::clamp(oneLine + insetX + 2, homeWidth_, std::max(kMaxWidth, homeWidth_));
        const size_t lines = linesAt(width, grow);
        if (lines > 1) {
            // Wrapped even at the widest: the narrowest plate that keeps this size and count of
            // lines, so the last line is not left with a word or a character alone.
            const float keep = grow;
            float low = homeWidth_, high = width;
            // Halves the range while high stays a width known to pass, which is why high is the
            // result. From 300 to 1180 the gap of 880 falls below 2 after nine halvings.
            for (int i = 0; i < 12 && high - low > 2; ++i) {
                const float mid = (low + high) * 0.5f;
                float g = 1;
                if (linesAt(mid, g) <= lines && g >= keep)
                    high = mid;
                else
                    low = mid;
            }
            width = high;
        }
    }
    if (place->sizeDelta.x != width) place->sizeDelta.x = width;
}
