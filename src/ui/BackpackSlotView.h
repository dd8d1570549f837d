#pragma once
// What a window shows for a backpack slot. A slot naming an item the item table does not know,
// an ID below -1 or a negative count cannot be drawn or sold: it is shown as an empty slot, and
// reported once per slot and content (not on every refresh). The record itself is left as it is.
#include <set>
#include <string>

#include "save/UserItemData.h"

class ItemServices;
class UserDataServices;

class BackpackSlotView {
  public:
    /// Slot `index` as it should be shown: the slot, or an empty one when it is out of range or
    /// holds data that cannot be shown.
    UserItemData Shown(const UserDataServices* user, const ItemServices* items, int index);

  private:
    std::set<std::string> reported_;
};
