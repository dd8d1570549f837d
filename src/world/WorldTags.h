#pragma once
// The tags the level gives the objects a player's trigger tells apart (the level generator,
// tools/level/make_level.py, writes the same strings). Each is named once here; the production
// kinds keep theirs on their classes (ProductionArea::kTag, PastureAnimal::kTag).
namespace WorldTag {
inline constexpr const char* kShop = "Shop";
inline constexpr const char* kChest = "Chest";
inline constexpr const char* kNpc = "NPC";
inline constexpr const char* kFishingPoint = "FishingPoint";
inline constexpr const char* kDrop = "WorldItem";
inline constexpr const char* kFruiter = "Fruiter";
inline constexpr const char* kNeutralAnimal = "NeutralAnimal";
}  // namespace WorldTag
