#pragma once
// The item catalogue, the drop tables, the tree and stone kinds and the item pictures.
#include <map>
#include <string>

#include "framework/ServiceBase.h"
#include "tables/DropConfig.h"
#include "tables/ItemConfig.h"
#include "tables/ResourceConfig.h"

/// An item picture: its name in the picture set and the file the drawing layer turns into a texture.
struct ItemSprite {
    std::string name;
    std::string path;
};

/// The outcome of one drop roll: the chosen entry (-1 for none), its item ID and its count.
struct DropRoll {
    int index = -1;
    int itemID = 0;
    int count = 0;
};

/// The weighted pick of a drop table for a drawn `roll` in [0, TotalWeight): the first entry whose
/// running sum of weights is at least `roll`. Pure, so every boundary can be checked directly.
DropRoll RollDropTable(const DropConfig& drop, int roll);

/// Picture key of a picture set entry: the second piece of its name split at "_" ("Item_1001" ->
/// "1001"); empty when the name has no second piece.
std::string PictureKeyOf(const std::string& pictureName);

class ItemServices : public ServiceBase {
  public:
    TW_CLASS_NAME(ItemServices)

    void Init() override;
    void OnStart() override {}

    /// The item with that ID; a missing ID logs an error and gives an empty row.
    const ItemConfig& GetItemConfig(int id) const;
    /// The drop table with that ID; a missing ID logs an error and gives an empty table.
    const DropConfig& GetDropConfig(int id) const;
    /// The tree or stone kind with that ID; a missing ID logs an error and gives an empty row.
    const ResourceConfig& GetResourceConfig(int id) const;
    /// Rolls drop table `dropID`: the chosen item (empty when none) and its count in `count`.
    /// Draws from the launcher's scene random source, so it needs the running launcher.
    ItemConfig GetDropItemConfig(int dropID, int& count) const;
    /// The same roll on a table the caller already holds.
    ItemConfig GetDropItemConfig(const DropConfig& dropConfig, int& resultCount) const;
    /// The picture under key `id` (an item's SpriteIndex); nullptr, with an error, when missing.
    const ItemSprite* GetItemSprite(const std::string& id) const;

    std::map<int, ItemConfig> itemConfigDIC;
    std::map<int, DropConfig> dropConfigDIC;
    std::map<int, ResourceConfig> resourceConfigDIC;
    std::map<std::string, ItemSprite> itemSpriteAssetDIC;

  private:
    void LoadItemSprites();
};
