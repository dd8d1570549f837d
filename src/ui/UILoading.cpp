#include "ui/UILoading.h"

#include "engine/core/Scene.h"
#include "framework/GameLanuncher.h"

void UILoading::Init(GameLanuncher& launcher) {
    launcher_ = &launcher;
    caption = launcher.GetLoadingLanguage();
    refreshDB_ = GetScene().EveryFrame().Subscribe([this](const int64_t&) { Refresh(); });
}

void UILoading::Refresh() {
    if (!launcher_) return;
    fillAmount = launcher_->LoadingProgress();
    if (launcher_->allProgramLoadDone) {
        Owner().SetActive(false);
        refreshDB_.Dispose();
    }
}
