#pragma once
// The toast: a short text that rises `uptoY` canvas units over `duration` seconds and disappears.
// A second text while one is rising is dropped. Nothing closes the toast window: once opened it
// stays registered and open (it is a PopUI window whose pieces catch no touches).
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenManager.h"
#include "framework/ServiceBase.h"
#include "ui/base/UIBase.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class UI_NAG : public UIBase {
  public:
    TW_CLASS_NAME(UI_NAG)

    void Init() override;
    void OnOpen() override { UIBase::OnOpen(); }
    void OnClose() override { UIBase::OnClose(); }

    /// Shows `text` rising from the centre, unless a toast is still rising.
    void ShowNAG(const std::string& text);

    engine::Ref<engine::RectTransform> textGroup;
    engine::Ref<engine::Text> text;
    float uptoY = 200;
    float duration = 2;
    engine::tween::Ease tweenEase = engine::tween::Ease::Linear;
    engine::Vec2 endPos;
    engine::tween::Tween showTweener;
};
