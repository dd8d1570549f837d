#pragma once
// The chest reward window as an opened chest sees it (UI_ChestReward implements it): the chest
// opens it through the window manager (`OpenWindowsAsync<ChestRewardView>()`) and hands over its
// reward, without including a window. UI_ChestReward.h checks, when compiled, that the name below
// is still its own.
#include <string_view>

#include "tables/ItemConfig.h"

class ChestRewardView {
  public:
    static constexpr std::string_view kClassName = "UI_ChestReward";
    virtual ~ChestRewardView() = default;
    /// The reward: `reward` of `config`.
    virtual void SetData(int reward, const ItemConfig& config) = 0;
};
