#pragma once
// One row of "Store_ResourceConfig": a kind of tree or stone in the world.
#include "engine/core/Json.h"

/// The numbers of `ResourceConfig::Type`.
enum class ResourceKind : int { Tree = 1, Stone = 2 };

struct ResourceConfig {
    int ID = 0;
    int Type = 0;  ///< a ResourceKind
    int LanguageID = 0;
    int Endurance = 0;  ///< hit points; each stroke takes the player's power off
    int Drop = 0;       ///< drop table rolled when it appears and when it breaks

    ResourceKind Kind() const { return static_cast<ResourceKind>(Type); }
};
TW_JSON_FIELDS(ResourceConfig, ID, Type, LanguageID, Endurance, Drop)
