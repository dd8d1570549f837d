#include "ui/base/UIBase.h"

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/TemplateLoader.h"
#include "engine/render/FieldEnums.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/GameLookup.h"
#include "tables/LanguageServices.h"
#include "ui/base/UIManager.h"

void UIBase::Init() {
    currentLifeTime = lifeTime;
    enablePosition = {0, 0};
    languageDB.Dispose();
    uIManager.Reset(&Game().Manager<UIManager>());
    languageDB = Game().Service<LanguageServices>().SubLanguageOnChanged().Subscribe(
        [this](const Language&) { OnLanguageChanged(); });
    engine::RectTransform* rect = Owner().GetComponent<engine::RectTransform>();
    if (!rect) {
        // A window without its own rectangle could not be moved off-screen: give it a full one.
        rect = &Owner().AddComponent<engine::RectTransform>();
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->sizeDelta = {0, 0};
    }
    panelRect.Reset(rect);
    disablePosition = ClosedPosition();
    Place(isOpening ? enablePosition : disablePosition);
}

void UIBase::OnOpen() {
    comp.Dispose();
    if (isOpening) return;
    Place(enablePosition);
    Owner().SetSiblingIndex(static_cast<int>(Owner().Parent() ? Owner().Parent()->ChildCount() : 0));
    isOpening = true;
}

void UIBase::OnClose() {
    comp.Dispose();
    if (!isOpening) return;
    isOpening = false;
    // Measured again: the screen may have been resized since the window was loaded.
    disablePosition = ClosedPosition();
    Place(disablePosition);
    Owner().SetSiblingIndex(0);
    currentLifeTime = lifeTime;
}

engine::Vec2 UIBase::ClosedPosition() const {
    // 1.5 screen widths, measured in the canvas units that anchored positions use, so a closed
    // window is off-screen whatever the window size and scale factor.
    float width = 0;
    if (const engine::RectTransform* rect = panelRect.Get())
        if (const engine::Canvas* canvas = rect->GetCanvas()) width = canvas->Size().x;
    if (width <= 0) {
        const engine::Screen* screen = GetScene().GetModule<engine::Screen>();
        width = screen ? static_cast<float>(screen->width) : 1280.f;
    }
    return {width * 0.5f + width, 0};
}

void UIBase::Place(engine::Vec2 anchoredPosition) {
    if (engine::RectTransform* rect = panelRect.Get()) rect->anchoredPosition = anchoredPosition;
}

void ReadUIBaseFields(UIBase& w, engine::FieldReader& f) {
    engine::ReadEnum<UIType>(f, "uIType", w.uIType,
                             {{"MainUI", UIType::MainUI},
                              {"BaseUI", UIType::BaseUI},
                              {"PopUI", UIType::PopUI},
                              {"GuideUI", UIType::GuideUI}});
    f.Read("lifeTime", w.lifeTime);
    f.Read("isOpening", w.isOpening);
}
