#pragma once
// One row of "Store_ItemConfig": an item the player can hold, sell or count.
#include <algorithm>
#include <climits>
#include <string>

#include "engine/core/Json.h"

/// The numbers of `ItemConfig::ItemType`.
enum class ItemKind : int {
    Goods = 0,     ///< kept in backpack slots
    Resource = 1,  ///< gold, wood or stone: the ID is the UserResourcesType
    Prop = 2,      ///< held as a counter among the props
};

struct ItemConfig {
    int ID = 0;        ///< also the language key of the item's name; for resources the resource index
    int ItemType = 0;  ///< an ItemKind
    int CanUse = 0;
    int Money = 0;            ///< sale price of one unit, in gold
    int Stacked = 0;          ///< 1: any number share one backpack slot; otherwise one slot per unit
    std::string SpriteIndex;  ///< key of the item's picture in ItemServices
    int LanguageID = 0;       ///< language key of the item's description

    ItemKind Kind() const { return static_cast<ItemKind>(ItemType); }
    /// What `count` units sell for, worked out in 64 bits and kept inside the integer range: a
    /// large stack or price never wraps to a sale worth nothing.
    int SaleValue(int count) const {
        return static_cast<int>(
            std::clamp<long long>(static_cast<long long>(Money) * count, INT_MIN, INT_MAX));
    }
};
TW_JSON_FIELDS(ItemConfig, ID, ItemType, CanUse, Money, Stacked, SpriteIndex, LanguageID)
