#include "ui/UI_ChestReward.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "ads/SDKManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/GameLookup.h"
#include "save/UserDataServices.h"
#include "tables/ItemServices.h"
#include "tables/LanguageServices.h"
#include "tables/TextFormat.h"
#include "ui/base/UIManager.h"

namespace {
/// The empty row an unknown item ID gives (item 0 itself is gold, a resource).
bool IsNoItem(const ItemConfig& c) {
    return c.ID == 0 && c.Kind() != ItemKind::Resource;
}
}  // namespace

void UI_ChestReward::Init() {
    UIBase::Init();
    itemServices = &Game().Service<ItemServices>();
    languageServices = &Game().Service<LanguageServices>();
    userDataServices = &Game().Service<UserDataServices>();
    engine::Ref<UI_ChestReward> self(this);
    if (engine::Button* b = getDoubleButton.Get())
        b->onClick.AddListener([self] {
            if (UI_ChestReward* w = self.Get()) w->GetDoubleOnClick();
        });
    if (engine::Button* b = getRewardButton.Get())
        b->onClick.AddListener([self] {
            if (UI_ChestReward* w = self.Get()) w->GetRewardOnClick();
        });
}

void UI_ChestReward::SetData(int count, const ItemConfig& config) {
    reward = count;
    itemConfig = config;
    granted_ = false;
}

void UI_ChestReward::OnOpen() {
    UIBase::OnOpen();
    UpdateInfo();
}

const char* UI_ChestReward::RewardTextKey(const ItemConfig& item) {
    if (item.Kind() == ItemKind::Resource && item.ID >= 0 && item.ID < 3) return kResourceRewardKeys[item.ID];
    return kRewardTextKey;
}

void UI_ChestReward::UpdateInfo() {
    if (engine::Image* icon = rewardIcon.Get()) {
        const ItemSprite* picture = itemServices->GetItemSprite(itemConfig.SpriteIndex);
        icon->sprite = picture ? engine::Sprite(picture->path) : engine::Sprite();
    }
    engine::Text* label = rewardText.Get();
    if (!label) return;
    const std::string line = languageServices->GetLanguage(RewardTextKey(itemConfig));
    const std::string count = std::to_string(reward);
    const std::string name = languageServices->GetLanguage(itemConfig.ID);
    // One format ({0} the count, {1} the item) so that each language places them; the content
    // check holds the placeholders.
    label->text = FormatPlaceholders(line, {count, name});
}

bool UI_ChestReward::Grant(int count) {
    if (granted_) return false;
    granted_ = true;
    if (IsNoItem(itemConfig)) return false;
    if (itemConfig.Kind() == ItemKind::Resource) {
        userDataServices->UtilityCurvesResources(count, static_cast<UserResourcesType>(itemConfig.ID));
        return true;
    }
    // Goods and props go where a picked-up drop would put them, unit by unit; the window said
    // "you found" them, so units the backpack has no room for are said to be left, not claimed.
    int given = 0;
    while (given < count && userDataServices->OnCollectItem(itemConfig, 1)) ++given;
    if (given < count) SayNoRoom();
    return given > 0;
}

void UI_ChestReward::SayNoRoom() {
    UIManager* manager = uIManager.Get();
    if (!manager) return;
    const std::string name = languageServices->GetLanguage(itemConfig.ID);
    manager->ShowNAG(FormatPlaceholders(languageServices->GetLanguage(kNoRoomKey), {name}));
}

void UI_ChestReward::GetRewardOnClick() {
    Grant(reward);
    CloseSelf();
}

void UI_ChestReward::GetDoubleOnClick() {
    engine::Ref<UI_ChestReward> self(this);
    Game().Adverts().ShowRewardedAd([self] {
        if (UI_ChestReward* w = self.Get()) w->GetDoubleReward();
    });
}

void UI_ChestReward::GetDoubleReward() {
    if (granted_) return;  // the reward was taken while the advert ran
    // A reward past half the integer maximum doubles to the maximum, never wraps.
    Grant(static_cast<int>(std::min<int64_t>(2 * static_cast<int64_t>(reward), INT_MAX)));
    CloseSelf();
    Game().Adverts().GAEvent(kDoubledEvent);
}

void UI_ChestReward::CloseSelf() {
    if (UIManager* m = uIManager.Get()) m->CloseWindows<UI_ChestReward>();
}
