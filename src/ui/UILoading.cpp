#include "ui/UILoading.h"

#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/GameLanuncher.h"

void UILoading::Init(GameLanuncher& launcher) {
    launcher_ = &launcher;
    if (engine::Text* caption = loadingText.Get()) caption->text = launcher.GetLoadingLanguage();
    for (engine::Ref<engine::Text>& title : titleTexts)
        if (engine::Text* label = title.Get()) label->text = launcher.Env().settings.Title();
    refreshDB_.Dispose();
    refreshDB_ = GetScene().EveryFrame().Subscribe([this](const int64_t&) { Refresh(); });
}

void UILoading::Refresh() {
    if (!launcher_) return;
    if (engine::Image* bar = sliderImage.Get()) bar->fillAmount = launcher_->LoadingProgress();
    if (launcher_->allProgramLoadDone) {
        Owner().SetActive(false);
        refreshDB_.Dispose();
    }
}
