#pragma once
// One row of "Store_ItemConfig": an item the player can hold, sell or count.
#include <string>

#include "engine/core/Json.h"

struct ItemConfig {
    int ID = 0;        ///< also the language key of the item's name; for resources the resource index
    int ItemType = 0;  ///< 0 goods (backpack slots), 1 resource (gold/wood/stone), 2 prop (a counter)
    int CanUse = 0;
    int Money = 0;            ///< sale price of one unit, in gold
    int Stacked = 0;          ///< 1: any number share one backpack slot; otherwise one slot per unit
    std::string SpriteIndex;  ///< key of the item's picture in ItemServices
    int LanguageID = 0;       ///< language key of the item's description
};
TW_JSON_FIELDS(ItemConfig, ID, ItemType, CanUse, Money, Stacked, SpriteIndex, LanguageID)
