#include "ui/PointerCaption.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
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
    const float halfH = std::max(middle.y - margin - arrowSize.y * 0.5f, 0.f);
    const float tx = d.x != 0 ? halfW / std::fabs(d.x) : std::numeric_limits<float>::max();
    const float ty = d.y != 0 ? halfH / std::fabs(d.y) : std::numeric_limits<float>::max();
    const float t = std::min(tx, ty);
    centre = middle + d * t;
    if (tx <= ty) return d.x < 0 ? Edge::Left : Edge::Right;
    return d.y < 0 ? Edge::Bottom : Edge::Top;
}

void PointerCaption::FirstFrame() {
    guide_.Reset(Game().FindManager<GuideManager>());
    Show(false, false);
}

bool PointerCaption::ActivePointer(const engine::SceneObject*& pointer, std::string& text) const {
    const LanguageServices* language = Game().FindService<LanguageServices>();
    if (const GuideManager* guide = guide_.Get()) {
        const engine::SceneObject* tutorial = guide->guideTransform.Get();
        if (tutorial && tutorial->ActiveInHierarchy() && guide->guideTarget.Get() &&
            guide->userDataServices) {
            const int step = guide->userDataServices->GetGuideStep();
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
    const engine::Vec2 arrowSize = arrowPlace->sizeDelta * k;
    const engine::Vec2 captionSize = captionPlace->sizeDelta * k;
    const engine::Vec2 target{world.x + world.width * 0.5f, world.y + world.height * 0.5f};

    engine::Vec2 at;
    const Edge edge = EdgePlace(target, screen, arrowSize, kEdgeMargin, at);
    // The caption's centre, in pixels: beside the arrow on its inner side, or over the world arrow.
    engine::Vec2 label;
    const float gap = kGap * k;
    switch (edge) {
        case Edge::None:
            // Over the arrow; under it where the screen's top leaves no room.
            label = {target.x, world.y + world.height + gap + captionSize.y * 0.5f};
            if (label.y + captionSize.y * 0.5f > screen.y) label.y = world.y - gap - captionSize.y * 0.5f;
            break;
        case Edge::Left:
            label = {at.x + arrowSize.x * 0.5f + gap + captionSize.x * 0.5f, at.y};
            break;
        case Edge::Right:
            label = {at.x - arrowSize.x * 0.5f - gap - captionSize.x * 0.5f, at.y};
            break;
        case Edge::Bottom:
            label = {at.x, at.y + arrowSize.y * 0.5f + gap + captionSize.y * 0.5f};
            break;
        case Edge::Top:
            label = {at.x, at.y - arrowSize.y * 0.5f - gap - captionSize.y * 0.5f};
            break;
    }
    // Kept whole on the screen.
    label.x = std::clamp(label.x, captionSize.x * 0.5f,
                         std::max(screen.x - captionSize.x * 0.5f, captionSize.x * 0.5f));
    label.y = std::clamp(label.y, captionSize.y * 0.5f,
                         std::max(screen.y - captionSize.y * 0.5f, captionSize.y * 0.5f));

    captionPlace->anchorMin = captionPlace->anchorMax = {0, 0};
    captionPlace->pivot = {0.5f, 0.5f};
    captionPlace->anchoredPosition = label / k;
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
