/*
 * Shows the backpack's slots as cells, with the details of the selected one and the buttons to
 * sell, discard and enlarge. Init adopts the cells already under the root, and UpdateItems makes
 * more when there are more slots than cells; a cell's position in packerItems is its slot index
 * throughout. OnOpen selects slot 0, fills the window and subscribes to item changes, which
 * refresh the cells. Selling and discarding share one panel and act on slot selectID only once
 * ConfirmToContinueOnClick runs.
 */
#include "ui/UI_Packer.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TemplateLoader.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/GameLookup.h"
#include "save/UserDataServices.h"
#include "tables/ItemServices.h"
#include "tables/LanguageServices.h"
#include "tables/TextFormat.h"
#include "ui/UI_PackItem.h"
#include "ui/base/UIManager.h"

namespace {
/// The share of the upgrade button the caption takes beside the cost; all of it at the maximum.
constexpr float kCaptionShare = 0.56f;

std::string Amount(int value) {
    return "x" + std::to_string(value);
}

/// The first ten cells answer the number keys 1 to 9 and 0, as the HUD's item bar does.
void GiveNumberKey(UI_PackItem& cell, int index) {
    engine::Button* button = cell.clickButton.Get();
    if (!button || index >= 10) return;
    // Index 0 gives (0 + 1) % 10 = 1, so key 1; index 8 gives key 9, and index 9 wraps to key 0.
    // This needs the digit keys to be consecutive values starting at Num0.
    button->keys = {static_cast<engine::Key>(static_cast<int>(engine::Key::Num0) + (index + 1) % 10)};
}
}  // namespace

void UI_Packer::Init() {
    UIBase::Init();
    itemServices = &Game().Service<ItemServices>();
    userDataServices = &Game().Service<UserDataServices>();
    languageServices = &Game().Service<LanguageServices>();

    // The widgets may outlive a released window: every handler holds it weakly.
    engine::Ref<UI_Packer> self(this);
    // The helper borrows self only while Init runs; each listener keeps its own copy, which it
    // needs once Init has returned.
    auto attach = [&self](const engine::Ref<engine::Button>& button, void (UI_Packer::*handler)()) {
        if (engine::Button* b = button.Get())
            b->onClick.AddListener([self, handler] {
                if (UI_Packer* w = self.Get()) (w->*handler)();
            });
    };
    attach(sellButton, &UI_Packer::SellOnClick);
    attach(discardButton, &UI_Packer::DiscardOnClick);
    attach(confirmToContinueButton, &UI_Packer::ConfirmToContinueOnClick);
    attach(cancelToContinueButton, &UI_Packer::CancelToContinueOnClick);
    attach(packerLevelUpButton, &UI_Packer::PackerLevelUpOnClick);
    attach(closeButton, &UI_Packer::CloseOnClick);

    // Children without a UI_PackItem are passed over and do not count, so the numbers given to the
    // cells stay free of gaps. The size is read before the cell is added, which makes it the new
    // cell's own index.
    packerItems.clear();
    if (engine::SceneObject* root = itemRoot.Get())
        for (const auto& child : root->Children())
            if (auto* cell = child->GetComponent<UI_PackItem>()) {
                cell->Init(static_cast<int>(packerItems.size()), this);
                GiveNumberKey(*cell, static_cast<int>(packerItems.size()));
                packerItems.emplace_back(cell);
            }
}

void UI_Packer::OnOpen() {
    UIBase::OnOpen();
    // A confirmation still up from an earlier opening would otherwise act on the newly selected
    // slot 0.
    if (engine::SceneObject* panel = confirmToSellWindow.Get()) panel->SetActive(false);
    // Set before the refreshes below, since the selection frame and the details both read it.
    selectID = 0;
    UpdateItems();
    UpdateItemDetail();
    engine::Ref<UI_Packer> self(this);
    comp += userDataServices->SubUserItemDataOnChanged().Subscribe([self](const bool&) {
        if (UI_Packer* w = self.Get()) w->UpdateItems();
    });
    UpdatePackerLevelUpButton();
}

void UI_Packer::OnClose() {
    UIBase::OnClose();
}

void UI_Packer::Destroyed() {
    // The delayed switch-off waits in the scene's scheduler, so it is cancelled along with the
    // window.
    delayCloseLayoutGroupDB.Dispose();
    UIBase::Destroyed();
}

// ---- slots -----------------------------------------------------------------------------------

int UI_Packer::SlotCount() const {
    // Before Init has looked up the user data there are no slots, so loops over the count do
    // nothing.
    return userDataServices ? static_cast<int>(userDataServices->GetUserItemDatas().size()) : 0;
}

UserItemData UI_Packer::ShownSlot(int index) {
    return shownSlots_.Shown(userDataServices, itemServices, index);
}

engine::Sprite UI_Packer::ItemPicture(int itemID) const {
    const ItemSprite* picture = itemServices->GetItemSprite(itemServices->GetItemConfig(itemID).SpriteIndex);
    return picture ? engine::Sprite(picture->path) : engine::Sprite();
}

std::string UI_Packer::Text(int key) const {
    return languageServices->GetLanguage(key);
}

// ---- refreshing ------------------------------------------------------------------------------

void UI_Packer::SetLayoutActive(bool active) {
    if (engine::GridLayoutGroup* grid = layoutGroup.Get()) grid->SetEnabled(active);
    if (engine::ContentSizeFitter* fitter = contentSizeFitter.Get()) fitter->SetEnabled(active);
}

// Returns null when the loader, the root, the instance or its UI_PackItem is absent. An instance
// without the component is destroyed, so it does not stay under the root as a cell nobody updates.
UI_PackItem* UI_Packer::MakeCell() {
    engine::TemplateLoader* templates = Game().Env().templates;
    engine::SceneObject* root = itemRoot.Get();
    if (!templates || !root) return nullptr;
    engine::SceneObject* object = templates->Instantiate(GetScene(), itemPrefab, root);
    UI_PackItem* cell = object ? object->GetComponent<UI_PackItem>() : nullptr;
    if (object && !cell) {
        engine::Log::Error("UI_Packer: the cell template '" + itemPrefab + "' has no UI_PackItem");
        object->Destroy();
    }
    return cell;
}

void UI_Packer::UpdateItems() {
    // The grid places the cells once after each refresh, then stays fixed while the window is open.
    SetLayoutActive(true);
    // Each refresh restarts the delay. An older timer left running could switch the layout off
    // before the grid has placed the cells of this refresh.
    delayCloseLayoutGroupDB.Dispose();
    engine::Ref<UI_Packer> self(this);
    delayCloseLayoutGroupDB = GetScene().scheduler().After(kLayoutSeconds, [self] {
        if (UI_Packer* w = self.Get()) w->SetLayoutActive(false);
    });

    const int slots = SlotCount();
    for (int i = 0; i < slots; ++i) {
        const UserItemData slot = ShownSlot(i);
        UI_PackItem* cell =
            static_cast<size_t>(i) < packerItems.size() ? packerItems[static_cast<size_t>(i)].Get() : nullptr;
        // With 12 cells and 15 slots, rounds 12, 13 and 14 each make a cell and append it at its
        // own index. If one cannot be made the loop has to stop, because the next cell would land
        // one place too early and show the wrong slot.
        if (static_cast<size_t>(i) >= packerItems.size()) {
            cell = MakeCell();
            if (!cell) return;  // reported; the slots without a cell stay unseen
            cell->Owner().SetName("PackItem" + std::to_string(i));
            cell->Init(i, this);
            GiveNumberKey(*cell, i);
            packerItems.emplace_back(cell);
        }
        // A cell whose object is gone keeps its place in the list, so the cells after it keep
        // their slots.
        if (!cell) continue;
        cell->SetMaskActive(false);
        cell->OnUpdate(slot.HasItem() ? ItemPicture(slot.id) : engine::Sprite(), slot.count,
                       i == selectID && slot.HasItem());
    }
}

// Redraws only covers and selection frames, leaving pictures and counts alone. It walks the cells
// rather than the slots, so it also reaches those past the backpack's end: with 20 cells and 12
// slots, cells 12 to 19 get the cover and no frame. The range test comes first, so no slot outside
// the backpack is asked for.
void UI_Packer::UpdateItemsOnSelect() {
    const int slots = SlotCount();
    for (size_t i = 0; i < packerItems.size(); ++i) {
        UI_PackItem* cell = packerItems[i].Get();
        if (!cell) continue;
        const int index = static_cast<int>(i);
        const bool inBackpack = index < slots;
        cell->SetMaskActive(!inBackpack);
        cell->SetActiveSelectGroup(inBackpack && index == selectID && ShownSlot(index).HasItem());
    }
}

void UI_Packer::UpdateItemDetail() {
    const UserItemData slot = ShownSlot(selectID);
    if (engine::SceneObject* group = itemDetailGroup.Get()) group->SetActive(slot.HasItem());
    // The group is hidden by now, so the old name, picture and price may stay in it unseen until a
    // filled slot replaces them.
    if (!slot.HasItem()) return;
    const ItemConfig& config = itemServices->GetItemConfig(slot.id);
    if (engine::Text* label = itemNameText.Get()) label->text = Text(config.ID);
    if (engine::Image* picture = itemIcon.Get()) picture->sprite = ItemPicture(slot.id);
    if (engine::Text* label = itemDetailText.Get()) label->text = Text(config.LanguageID);
    if (engine::Text* label = sellText.Get()) label->text = Amount(config.SaleValue(slot.count));
}

void UI_Packer::UpdatePackerLevelUpButton() {
    // Each property is set for both states, so the button is right whichever state it showed
    // before. Below the maximum the caption ends at 0.56 of the width, right-aligned against the
    // cost; at the maximum the cost goes and the caption is centred over the full width. The next
    // cost is asked for only while there is a next level.
    const bool atMax = userDataServices->PackerIsLevelMax();
    if (engine::SceneObject* group = packerLevelUpTextGroup.Get()) group->SetActive(!atMax);
    if (engine::Text* label = packerLevelUpCostText.Get())
        label->text = atMax ? std::string() : Amount(userDataServices->GetPackerLevelUpCost());
    if (engine::Text* caption = packerLevelUpDesText.Get()) {
        caption->text = Text(atMax ? kLevelMaxKey : kLevelUpKey);
        caption->alignment = atMax ? engine::TextAlign::MiddleCenter : engine::TextAlign::MiddleRight;
        if (auto* rect = caption->Owner().GetComponent<engine::RectTransform>())
            rect->anchorMax.x = atMax ? 1.f : kCaptionShare;
    }
}

// ---- buttons ---------------------------------------------------------------------------------

void UI_Packer::PackerItemOnClick(int id) {
    selectID = id;
    if (!ShownSlot(id).HasItem()) return;
    UpdateItemsOnSelect();
    UpdateItemDetail();
}

void UI_Packer::OpenConfirm(bool isSell) {
    if (engine::SceneObject* panel = confirmToSellWindow.Get()) panel->SetActive(true);
    // Kept after this call, because the continue button serves both actions and
    // ConfirmToContinueOnClick has to know which one was asked.
    confirmIsSell = isSell;
    if (engine::Text* label = confirmToContinueText.Get())
        label->text = Text(isSell ? kSellContinueKey : kDiscardContinueKey);
    const UserItemData slot = ShownSlot(selectID);
    if (!slot.HasItem()) return;
    const ItemConfig& config = itemServices->GetItemConfig(slot.id);
    if (engine::Text* label = confirmDesText.Get())
        label->text =
            FormatPlaceholders(Text(isSell ? kSellQuestionKey : kDiscardQuestionKey), {Text(config.ID)});
    // The panel is shared, so a discard clears the amount and hides the coin that an earlier sale
    // may have left showing.
    if (engine::Text* label = confirmGoldText.Get())
        label->text = isSell ? Amount(config.SaleValue(slot.count)) : std::string();
    if (engine::SceneObject* coin = confirmGoldIconObject.Get()) coin->SetActive(isSell);
}

void UI_Packer::ConfirmToContinueOnClick() {
    // The slot is read again rather than remembered from the opening of the panel, so a slot
    // emptied meanwhile pays nothing and removes nothing.
    const UserItemData slot = ShownSlot(selectID);
    if (slot.HasItem()) {
        // Only a sale pays, and it pays for the slot's whole count by the same calculation as the
        // panel's price. The slot was copied above, so its count does not depend on the removal
        // that follows.
        if (confirmIsSell)
            userDataServices->UtilityCurvesResources(
                itemServices->GetItemConfig(slot.id).SaleValue(slot.count), UserResourcesType::Gold);
        userDataServices->SubItemOnIndex(selectID);
        // selectID stays where it was, so the frame and the details follow whatever that slot
        // holds after the removal.
        UpdateItemsOnSelect();
        UpdateItemDetail();
    }
    UpdatePackerLevelUpButton();
    if (engine::SceneObject* panel = confirmToSellWindow.Get()) panel->SetActive(false);
}

void UI_Packer::CancelToContinueOnClick() {
    if (engine::SceneObject* panel = confirmToSellWindow.Get()) panel->SetActive(false);
}

void UI_Packer::PackerLevelUpOnClick() {
    // Leaving here at the maximum means that a refusal from PackerLevelUp below can be reported as
    // too little gold.
    if (userDataServices->PackerIsLevelMax()) return;
    if (userDataServices->PackerLevelUp()) {
        UpdatePackerLevelUpButton();
        return;
    }
    if (UIManager* m = uIManager.Get()) m->ShowNAG(Text(kNotEnoughGoldKey));
}

void UI_Packer::CloseOnClick() {
    if (UIManager* m = uIManager.Get()) m->CloseWindows<UI_Packer>();
}
