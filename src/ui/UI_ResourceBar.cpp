/*
 * Shows the amounts of the save record in the bar's labels, once on opening and again on every
 * event of the resource stream. Both paths run UpdateResourceTexts, and Init must come first
 * because it sets the service they use.
 */
#include "ui/UI_ResourceBar.h"

#include <algorithm>
#include <string>

#include "audio/SoundCue.h"
#include "engine/ui/Text.h"
#include "framework/GameLookup.h"
#include "save/UserDataServices.h"

void UI_ResourceBar::Init() {
    UIBase::Init();
    userDataServices = &Game().Service<UserDataServices>();
}

void UI_ResourceBar::OnOpen() {
    UIBase::OnOpen();
    UpdateResourceTexts();
    engine::Ref<UI_ResourceBar> self(this);
    // The event's value is ignored; the handler reads every amount again.
    comp += userDataServices->SubUserResourceOnChanged().Subscribe([self](const bool&) {
        if (UI_ResourceBar* bar = self.Get()) bar->UpdateResourceTexts();
    });
}

void UI_ResourceBar::UpdateResourceTexts() {
    const int gold = userDataServices->GetUserResources(UserResourcesType::Gold);
    // The first fill is silent because shownGold_ starts at -1; after that 100 to 150 chimes,
    // while a change of wood alone does not.
    if (shownGold_ >= 0 && gold != shownGold_) SoundCue::Play(SoundCue::kCoins);
    shownGold_ = gold;
    // Only the resources the record has: a layout with a fourth label leaves it alone.
    const int count = std::min<int>(static_cast<int>(userResourceTexts.size()), UserData::kResourceCount);
    for (int i = 0; i < count; ++i)
        if (engine::Text* label = userResourceTexts[i].Get())
            label->text =
                std::to_string(userDataServices->GetUserResources(static_cast<UserResourcesType>(i)));
}
