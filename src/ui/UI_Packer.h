#pragma once
// The backpack window, opened by the HUD's backpack button: one cell per backpack slot (also the
// slots the HUD's item bar cannot show), a detail panel for the selected slot (picture, name,
// description, sale value), sell and discard through a confirmation panel, the upgrade button
// with its gold cost, and the close button.
//
// All data comes from the backpack in the save record; the window keeps only the selected index
// and whether the open confirmation sells. Cells placed in the layout are used first; more are
// made from `itemPrefab` when the backpack has more slots, and are never destroyed. A slot that
// names an item the table does not know, or holds a negative count, is shown and handled as an
// empty slot (reported once per slot): nothing of it can be sold.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/rx/Subscription.h"
#include "framework/ServiceBase.h"
#include "save/UserItemData.h"
#include "ui/BackpackSlotView.h"
#include "ui/base/UIBase.h"

namespace engine {
class Button;
class ContentSizeFitter;
class GridLayoutGroup;
class Image;
class SceneObject;
class Text;
}  // namespace engine
class ItemServices;
class LanguageServices;
class UI_PackItem;
class UserDataServices;

class UI_Packer : public UIBase {
  public:
    TW_CLASS_NAME(UI_Packer)

    // Language keys the window names.
    static constexpr int kSellQuestionKey = 10002;
    static constexpr int kDiscardQuestionKey = 10003;
    static constexpr int kLevelUpKey = 10006;
    static constexpr int kSellContinueKey = 10007;
    static constexpr int kDiscardContinueKey = 10009;
    static constexpr int kLevelMaxKey = 10014;
    static constexpr int kNotEnoughGoldKey = 10030;
    /// Seconds the grid lays its cells out after a refresh before it is switched off again.
    static constexpr double kLayoutSeconds = 1.0;

    /// Services, the six buttons, and the cells placed under `itemRoot`, in child order.
    void Init() override;
    /// Confirmation hidden, the first slot selected, cells, detail panel and upgrade button
    /// filled; every backpack change refreshes the cells while open.
    void OnOpen() override;
    void OnClose() override;

    /// A cell was tapped: `id` becomes the selected index; only a slot holding an item refreshes
    /// the selection frame and the detail panel.
    void PackerItemOnClick(int id);
    void SellOnClick() { OpenConfirm(true); }
    void DiscardOnClick() { OpenConfirm(false); }
    /// Sells (gold for the whole stack) or discards the selected slot, then hides the confirmation.
    void ConfirmToContinueOnClick();
    void CancelToContinueOnClick();
    /// Buys the next backpack upgrade, or shows the "not enough gold" toast.
    void PackerLevelUpOnClick();
    void CloseOnClick();

    void UpdateItems();
    void UpdateItemsOnSelect();
    void UpdateItemDetail();
    void UpdatePackerLevelUpButton();

    /// What the window shows for slot `index`: the slot, or an empty one when it is out of range,
    /// names an unknown item or holds a negative count (the last two logged once per slot).
    UserItemData ShownSlot(int index);
    /// The slot count of the backpack.
    int SlotCount() const;

    // Editor values.
    std::string itemPrefab = "PackItem";
    engine::Ref<engine::SceneObject> itemRoot;
    engine::Ref<engine::GridLayoutGroup> layoutGroup;
    engine::Ref<engine::ContentSizeFitter> contentSizeFitter;
    engine::Ref<engine::Text> itemNameText;
    engine::Ref<engine::Text> itemDetailText;
    engine::Ref<engine::Image> itemIcon;
    engine::Ref<engine::Text> sellText;
    engine::Ref<engine::SceneObject> itemDetailGroup;
    engine::Ref<engine::SceneObject> confirmToSellWindow;
    engine::Ref<engine::Text> confirmDesText;
    engine::Ref<engine::Text> confirmGoldText;
    engine::Ref<engine::Text> confirmToContinueText;
    engine::Ref<engine::SceneObject> confirmGoldIconObject;
    engine::Ref<engine::Text> packerLevelUpCostText;
    engine::Ref<engine::Text> packerLevelUpDesText;
    engine::Ref<engine::SceneObject> packerLevelUpTextGroup;
    engine::Ref<engine::Button> sellButton;
    engine::Ref<engine::Button> discardButton;
    engine::Ref<engine::Button> packerLevelUpButton;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> confirmToContinueButton;
    engine::Ref<engine::Button> cancelToContinueButton;

    // State.
    int selectID = 0;
    bool confirmIsSell = false;
    std::vector<engine::Ref<UI_PackItem>> packerItems;
    engine::rx::Subscription delayCloseLayoutGroupDB;

    ItemServices* itemServices = nullptr;
    UserDataServices* userDataServices = nullptr;
    LanguageServices* languageServices = nullptr;

  protected:
    void Destroyed() override;

  private:
    void OpenConfirm(bool isSell);
    void SetLayoutActive(bool active);
    /// A new cell from `itemPrefab` under `itemRoot`, or none (with the error logged).
    UI_PackItem* MakeCell();
    std::string Text(int key) const;
    engine::Sprite ItemPicture(int itemID) const;

    BackpackSlotView shownSlots_;
};
