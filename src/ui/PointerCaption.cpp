/*
 * Puts a caption beside the world pointer now showing, and an arrow at the screen's edge when that
 * pointer is out of view. Once the game is loaded, LateTick picks the pointer, measures its
 * sprites on the screen, sizes the plate and then looks for a free side. Rectangles and points on
 * the screen are in pixels, while sizeDelta and anchoredPosition are in layout units; the canvas's
 * ScaleFactor converts between them. The last edge and side are kept from frame to frame to hold
 * the caption steady.
 */
#include "ui/PointerCaption.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyShortcuts.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/GameLookup.h"
#include "guide/GuideManager.h"
#include "save/UserDataServices.h"
#include "tables/LanguageServices.h"
#include "ui/NextGoalLine.h"
#include "ui/PicturesOnScreen.h"

namespace {

// Captions of the tutorial's four steps, then the next-goal arrow's (docs/language-keys.md).
constexpr const char* kStepCaptionKeys[] = {"11020", "11021", "11022", "11023"};
constexpr const char* kGoalCaptionKey = "11024";

// Indexed by the value of Edge, so the order must stay None, Left, Right, Bottom, Top; the entry
// for None is not read.
constexpr const char* kArrowSprites[] = {"", "ui/HUD_EdgeArrow_Left", "ui/HUD_EdgeArrow_Right",
                                         "ui/HUD_EdgeArrow_Down", "ui/HUD_EdgeArrow_Up"};

}  // namespace

PointerCaption::Edge PointerCaption::EdgePlace(engine::Vec2 target, engine::Vec2 screen,
                                               engine::Vec2 arrowSize, float margin, engine::Vec2& centre) {
    centre = target;
    if (target.x >= 0 && target.y >= 0 && target.x <= screen.x && target.y <= screen.y) return Edge::None;
    const engine::Vec2 middle = screen * 0.5f;
    const engine::Vec2 d = target - middle;
    // The box the arrow's centre may take, and how far along d its border lies.
    const float halfW = std::max(middle.x - margin - arrowSize.x * 0.5f, 0.f);
    // Held at zero or above: on a screen too small for arrow and margins a negative half would
    // throw the arrow to the opposite side.
    const float halfH = std::max(middle.y - margin - arrowSize.y * 0.5f, 0.f);
    // The smaller factor is the border met first. With a 1000 by 600 screen, a 40 pixel arrow and
    // margin 12 the halves are 468 and 268; a target at (1500, 500) gives 0.468 and 1.34, so the
    // centre is (968, 393.6) on the right. A zero component leaves the choice to the other axis.
    const float tx = d.x != 0 ? halfW / std::fabs(d.x) : std::numeric_limits<float>::max();
    const float ty = d.y != 0 ? halfH / std::fabs(d.y) : std::numeric_limits<float>::max();
    const float t = std::min(tx, ty);
    centre = middle + d * t;
    if (tx <= ty) return d.x < 0 ? Edge::Left : Edge::Right;
    return d.y < 0 ? Edge::Bottom : Edge::Top;
}

// The lists for the four edges leave out the side facing the border, where a caption would run off
// the screen.
std::vector<CaptionSide> PointerCaption::SidesFor(Edge edge) {
    using S = CaptionSide;
    switch (edge) {
        case Edge::Left:
            return {S::Right, S::Above, S::Below};
        case Edge::Right:
            return {S::Left, S::Above, S::Below};
        case Edge::Bottom:
            return {S::Above, S::Right, S::Left};
        case Edge::Top:
            return {S::Below, S::Right, S::Left};
        case Edge::None:
            break;
    }
    return {S::Above, S::Below, S::Right, S::Left};
}

void PointerCaption::FirstFrame() {
    guide_.Reset(Game().FindManager<GuideManager>());
    Show(false, false);
}

// The tutorial's pointer goes before the goal arrow. Without a language service the text is empty
// but the pointer still counts, so the edge arrow can show without a plate.
bool PointerCaption::ActivePointer(const engine::SceneObject*& pointer, std::string& text) const {
    const LanguageServices* language = Game().FindService<LanguageServices>();
    if (const GuideManager* guide = guide_.Get()) {
        const engine::SceneObject* tutorial = guide->guideTransform.Get();
        if (tutorial && tutorial->ActiveInHierarchy() && guide->guideTarget.Get() &&
            guide->userDataServices) {
            const int step = guide->userDataServices->GetGuideStep();
            // A step outside 0 to 3 has no caption and ends the search here, without falling back
            // to the goal arrow.
            if (step < 0 || step >= static_cast<int>(std::size(kStepCaptionKeys))) return false;
            pointer = tutorial;
            text = language ? language->GetLanguage(kStepCaptionKeys[step]) : "";
            return true;
        }
    }
    if (const NextGoalLine* line = nextGoalLine.Get(); line && line->ArrowShown()) {
        pointer = line->Arrow();
        text = language ? language->GetLanguage(kGoalCaptionKey) : "";
        return pointer != nullptr;
    }
    return false;
}

void PointerCaption::LateTick(float) {
    if (!Game().Loaded()) return;
    const engine::SceneObject* pointer = nullptr;
    std::string text;
    const engine::Camera* camera = engine::Camera::Main(GetScene());
    auto* place = Owner().GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = place ? place->GetCanvas() : nullptr;
    engine::UiRect world;
    // The order matters: ActivePointer sets the pointer that PicturesOnScreen then dereferences,
    // and a failed test stops the chain before that.
    if (!camera || !canvas || !ActivePointer(pointer, text) || !PicturesOnScreen(*pointer, *camera, world)) {
        Show(false, false);
        return;
    }
    if (engine::Text* label = captionText.Get()) label->text = text;
    const float k = canvas->ScaleFactor();
    const engine::Vec2 screen = camera->ScreenSize();
    auto* arrowPlace = edgeArrow ? edgeArrow->Owner().GetComponent<engine::RectTransform>() : nullptr;
    auto* captionPlace = caption ? caption->GetComponent<engine::RectTransform>() : nullptr;
    if (!arrowPlace || !captionPlace) return;
    // Needs the label text set above, and must come before captionSize is read, or the caption
    // would be placed by its old width.
    FitPlate(*canvas, screen);
    const engine::Vec2 arrowSize = arrowPlace->sizeDelta * k;
    const engine::Vec2 captionSize = captionPlace->sizeDelta * k;
    const engine::Vec2 target{world.x + world.width * 0.5f, world.y + world.height * 0.5f};

    engine::Vec2 at;
    const Edge edge = EdgePlace(target, screen, arrowSize, kEdgeMargin, at);
    const engine::UiRect arrow =
        edge == Edge::None
            ? world
            : engine::UiRect{at.x - arrowSize.x * 0.5f, at.y - arrowSize.y * 0.5f, arrowSize.x, arrowSize.y};
    CaptionRoom room{screen, kGap * k, ButtonsOnScreen()};
    // If the last side was Right in the world order Above, Below, Right, Left, the rotation gives
    // Right, Above, Below, Left, so the others keep their rank.
    std::vector<CaptionSide> sides = SidesFor(edge);
    // The side taken last comes first while it stays free, so a bobbing arrow does not toss the
    // caption from side to side.
    if (auto last = std::find(sides.begin(), sides.end(), side_); last != sides.end() && edge == edge_)
        std::rotate(sides.begin(), last, last + 1);
    const engine::UiRect label = PlaceCaption(arrow, captionSize, sides, room, &side_);
    // Stored after the comparison above, which needs the last frame's edge: a side is carried over
    // just while the edge stays the same.
    edge_ = edge;

    // Anchored at the parent's bottom-left with a central pivot, the position is the rectangle's
    // centre in layout units: pixel 960 at factor 2 becomes 480.
    captionPlace->anchorMin = captionPlace->anchorMax = {0, 0};
    captionPlace->pivot = {0.5f, 0.5f};
    captionPlace->anchoredPosition = label.Center() / k;
    if (edge != Edge::None) {
        arrowPlace->anchorMin = arrowPlace->anchorMax = {0, 0};
        arrowPlace->pivot = {0.5f, 0.5f};
        arrowPlace->anchoredPosition = at / k;
        edgeArrow->sprite = engine::Sprite(kArrowSprites[static_cast<int>(edge)]);
    }
    Show(edge != Edge::None, !text.empty());
}

void PointerCaption::Show(bool arrow, bool label) {
    if (engine::Image* image = edgeArrow.Get(); image && image->Owner().ActiveSelf() != arrow)
        image->Owner().SetActive(arrow);
    if (engine::SceneObject* plate = caption.Get(); plate && plate->ActiveSelf() != label)
        plate->SetActive(label);
}

void PointerCaption::FitPlate(const engine::Canvas& canvas, engine::Vec2 screen) {
    const engine::Text* label = captionText.Get();
    auto* plate = caption ? caption->GetComponent<engine::RectTransform>() : nullptr;
    auto* labelPlace = label ? label->Owner().GetComponent<engine::RectTransform>() : nullptr;
    if (!plate || !labelPlace) return;
    if (label->text == fittedText_ && canvas.textScale == fittedScale_ && screen.x == fittedScreenWidth_)
        return;
    fittedText_ = label->text;
    fittedScale_ = canvas.textScale;
    fittedScreenWidth_ = screen.x;
    // The text is drawn at a whole pixel size, which can make it a few per cent wider than
    // measured in layout units.
    constexpr float kRoundingRoom = 1.06f;
    const float inset = -labelPlace->sizeDelta.x;  // the label's margin inside the plate
    // A preferred width of 200 at text scale 1.5 gives 318 with the rounding room; an inset of 20
    // and two gaps of 10 make it 358.
    const float want = label->PreferredSize().x * canvas.textScale * kRoundingRoom + inset + 2 * kGap;
    const float k = canvas.ScaleFactor();
    const float most = std::max(screen.x / k - 2 * kEdgeMargin / k, 0.f);
    // The plate is at least twice as wide as high, but the screen's limit is applied last and
    // wins.
    plate->sizeDelta.x = std::min(std::max(want, plate->sizeDelta.y * 2), most);
}

std::vector<engine::UiRect> PointerCaption::ButtonsOnScreen() {
    if (!buttonsKnown_) {
        // The HUD's own layout: the topmost object below the canvas.
        engine::SceneObject* root = &Owner();
        while (root->Parent() && !root->Parent()->GetComponent<engine::Canvas>()) root = root->Parent();
        for (engine::Selectable* b : root->GetComponentsInChildren<engine::Selectable>(true))
            buttons_.emplace_back(b);
        buttonsKnown_ = true;
    }
    std::vector<engine::UiRect> out;
    // The list is gathered once, but whether a button shows and where it stands is asked anew on
    // each call.
    for (const engine::Ref<engine::Selectable>& ref : buttons_) {
        const engine::Selectable* b = ref.Get();
        if (!b || !b->IsActiveAndEnabled()) continue;
        engine::UiRect r;
        if (engine::ScreenRectOf(b->Owner(), r)) out.push_back(r);
        // A keycap gets a rectangle of its own, because it may reach beyond its button; direct
        // children of shown buttons are looked at.
        for (const auto& child : b->Owner().Children())
            if (child->Name() == engine::KeyShortcuts::kHintName && child->ActiveSelf() &&
                engine::ScreenRectOf(*child, r))
                out.push_back(r);
    }
    return out;
}
