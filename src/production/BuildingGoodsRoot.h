#pragma once
// The stock display above a building: one row per stock entry (the item's icon and "x<count>"),
// inside a frame whose height follows the number of rows in use.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
class SpriteRenderer;
class WorldText;
}  // namespace engine
struct BuildingData;
class ItemServices;

class BuildingGoodsRoot : public engine::Component {
  public:
    /// A child of the frame with this name is its top piece, moved to the frame's upper edge.
    static constexpr const char* kTopPieceName = "Top";

    /// Remembers the rows under `itemRoot` (each with an "Icon" sprite and a "GoodsCountText"
    /// text) and shows `data`'s stock; `data` is none while the building is locked.
    void Init(const BuildingData* data);
    /// Shows the first entries of the stock, one per row, and sizes the frame.
    void UpdateItems(const BuildingData* data);
    /// No entries hide the frame; one uses `frameStartHeight`; more use `onceHeight` per entry,
    /// plus 0.1 while some rows are unused. The drawn width stays as it is.
    void UpdateFrameSize(int itemCount);
    /// Shows or hides the frame object, and with it the rows.
    void SetActive(bool active);

    // Editor values.
    float frameTotalHeight = 0;
    float frameStartHeight = 2;
    engine::Ref<engine::SpriteRenderer> frame;
    engine::Ref<engine::SceneObject> itemRoot;

    // Filled in Init.
    float onceHeight = 0;
    std::vector<engine::Ref<engine::SceneObject>> rows;
    std::vector<engine::Ref<engine::SpriteRenderer>> icons;
    std::vector<engine::Ref<engine::WorldText>> goodsCountTexts;
    ItemServices* itemServices = nullptr;
};
