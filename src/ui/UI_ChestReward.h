#pragma once
// The reward window of a chest of the second kind: the item and count the chest rolled, taken
// as they are or doubled through a rewarded advert. The chest hands its reward over (SetData)
// before the window opens. Resources are added to the amounts, other items go into the backpack
// (a toast says when it has no room). Closing it any other way grants nothing.
#include "engine/core/Ref.h"
#include "framework/ServiceBase.h"
#include "tables/ItemConfig.h"
#include "ui/base/UIBase.h"
#include "world/ChestRewardView.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
class ItemServices;
class LanguageServices;
class UserDataServices;

class UI_ChestReward : public UIBase, public ChestRewardView {
  public:
    TW_CLASS_NAME(UI_ChestReward)

    static constexpr const char* kRewardTextKey = "10016";
    /// Gold, wood and stone each have their own line, with the measure word Chinese asks
    /// ("你获得了19块木材！"); {0} the count.
    static constexpr const char* kResourceRewardKeys[3] = {"11030", "11031", "11032"};
    /// The reward line's key for `item`.
    static const char* RewardTextKey(const ItemConfig& item);
    static constexpr const char* kDoubledEvent = "ad_doublebox";
    /// Toast when the backpack cannot take the item; {0} = its name.
    static constexpr const char* kNoRoomKey = "20019";

    void Init() override;
    /// Fills the picture and the reward line.
    void OnOpen() override;
    void OnClose() override { UIBase::OnClose(); }

    /// Keeps the count and the item (called by the chest before OnOpen).
    void SetData(int reward, const ItemConfig& config) override;
    void UpdateInfo();
    /// Takes the reward as it is, then closes.
    void GetRewardOnClick();
    /// Asks for a rewarded advert; its reward doubles the chest's.
    void GetDoubleOnClick();
    /// The advert's reward: twice the count, close, "ad_doublebox".
    void GetDoubleReward();
    void CloseSelf();

    engine::Ref<engine::Image> rewardIcon;
    engine::Ref<engine::Text> rewardText;
    engine::Ref<engine::Button> getDoubleButton;
    engine::Ref<engine::Button> getRewardButton;
    ItemConfig itemConfig;
    int reward = 0;

    ItemServices* itemServices = nullptr;
    LanguageServices* languageServices = nullptr;
    UserDataServices* userDataServices = nullptr;

  private:
    /// Adds `count` of the item: to the resource, or into the backpack as far as it has room;
    /// true when anything was given.
    bool Grant(int count);
    void SayNoRoom();
    /// Each reward is granted once: a second tap, or an advert that ends after a take, adds nothing.
    bool granted_ = true;
};

// A chest opens this window by the name ChestRewardView gives.
static_assert(UI_ChestReward::kClassName == ChestRewardView::kClassName,
              "ChestRewardView names another class");
