/*
 * Init fixes the end height once; ShowNAG then puts the group back at its origin, tweens it to
 * that height and hides it.
 */
#include "ui/base/UI_NAG.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

void UI_NAG::Init() {
    UIBase::Init();
    const engine::RectTransform* group = textGroup.Get();
    // A group at y 0 with uptoY 200 ends at 200.
    endPos = (group ? group->anchoredPosition : engine::Vec2{}) + engine::Vec2{0, uptoY};
}

void UI_NAG::ShowNAG(const std::string& message) {
    if (showTweener && showTweener.IsPlaying()) return;
    engine::RectTransform* group = textGroup.Get();
    if (!group) return;
    group->Owner().SetActive(true);
    group->anchoredPosition = {0, 0};
    if (engine::Text* label = text.Get()) label->text = message;
    // The Ref lets completion skip a group destroyed meanwhile.
    engine::Ref<engine::RectTransform> target(group);
    showTweener = engine::TweenAnchorPosY(*group, endPos.y, duration).SetEase(tweenEase).OnComplete([target] {
        if (engine::RectTransform* g = target.Get()) g->Owner().SetActive(false);
    });
}
