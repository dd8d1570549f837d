/*
 * Fills the loading screen's texts once in Init, then polls start-up progress each frame until the
 * game reports it has loaded, when the screen hides and the polling ends.
 */
#include "ui/UILoading.h"

#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/GameLookup.h"

void UILoading::Init(GameLookup& game) {
    game_ = &game;
    if (engine::Text* caption = loadingText.Get()) caption->text = game.LoadingCaption();
    for (engine::Ref<engine::Text>& title : titleTexts)
        if (engine::Text* label = title.Get()) label->text = game.Env().settings.Title();
    // A second Init replaces the earlier subscription, so Refresh still runs once per frame.
    refreshDB_.Dispose();
    refreshDB_ = GetScene().EveryFrame().Subscribe([this](const int64_t&) { Refresh(); });
}

void UILoading::Refresh() {
    if (!game_) return;
    if (engine::Image* bar = sliderImage.Get()) bar->fillAmount = game_->LoadingProgress();
    if (game_->Loaded()) {
        Owner().SetActive(false);
        refreshDB_.Dispose();
    }
}
