#pragma once
// One backpack slot: an item and how many units of it. An empty slot is (-1, 0).
#include "engine/core/Json.h"

struct UserItemData {
    int id = -1;    ///< the item ID; -1 for an empty slot
    int count = 0;  ///< units held; 0 in an empty slot

    /// True when the slot holds an item.
    bool HasItem() const { return id >= 0; }
};
TW_JSON_FIELDS(UserItemData, id, count)
