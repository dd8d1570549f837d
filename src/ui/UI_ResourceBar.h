#pragma once
// The small bar of the player's gold, wood and stone, kept fresh from the resource stream while it
// is open. Label i shows resource i (0 gold, 1 wood, 2 stone). A change of the gold it shows
// (a sale, a reward, a payment) chimes the coins.
#include <vector>

#include "engine/core/Ref.h"
#include "framework/ServiceBase.h"
#include "ui/base/UIBase.h"

namespace engine {
class Text;
}
class UserDataServices;

class UI_ResourceBar : public UIBase {
  public:
    TW_CLASS_NAME_KEYED(UI_ResourceBar, "UI_ResouceBar")

    void Init() override;
    /// Fills every label and refills them on each resource change.
    void OnOpen() override;
    void OnClose() override { UIBase::OnClose(); }

    /// Label i := the amount of resource i.
    void UpdateResourceTexts();

    std::vector<engine::Ref<engine::Text>> userResourceTexts;
    UserDataServices* userDataServices = nullptr;

  private:
    int shownGold_ = -1;  // -1: nothing shown yet
};
