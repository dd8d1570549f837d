/*
 * Checks a stored slot before it is drawn: an out-of-range index silently gives a default item, a
 * faulty slot gives one with a logged error, and anything else passes through unchanged.
 */
#include "ui/BackpackSlotView.h"

#include "engine/core/Log.h"
#include "save/UserDataServices.h"
#include "tables/ItemServices.h"

UserItemData BackpackSlotView::Shown(const UserDataServices* user, const ItemServices* items, int index) {
    if (!user || index < 0 || index >= static_cast<int>(user->GetUserItemDatas().size()))
        return UserItemData{};
    const UserItemData slot = user->GetItemDataOnIndex(index);
    if (slot.id == -1 && slot.count == 0) return slot;
    std::string fault;
    // Only the first fault found is named; without an item table the unknown-item test is skipped.
    if (slot.id < -1)
        fault = "an item ID below -1 (" + std::to_string(slot.id) + ")";
    else if (slot.HasItem() && items && !items->itemConfigDIC.count(slot.id))
        fault = "an item the item table does not know (" + std::to_string(slot.id) + ")";
    else if (slot.count < 0)
        fault = "a negative count (" + std::to_string(slot.count) + ")";
    if (fault.empty()) return slot;
    const std::string key =
        std::to_string(index) + ":" + std::to_string(slot.id) + ":" + std::to_string(slot.count);
    // Slot 3 with ID 999 and count 2 gives the key 3:999:2; insert succeeds only the first time,
    // so changed content is reported again.
    if (reported_.insert(key).second)
        engine::Log::Error("backpack slot " + std::to_string(index) + " holds " + fault + ", count " +
                           std::to_string(slot.count) + "; it is shown as an empty slot");
    return UserItemData{};
}
