/*
 * Shows stock entries in a fixed set of rows that already exist in the scene. Init collects those
 * rows, with their icons and texts, into three vectors that share one index, then hands over to
 * UpdateItems. UpdateItems writes entry i into row i, hides the rows left over and lets
 * UpdateFrameSize fit the frame. Init has to run first, since without it there are no rows to
 * fill.
 */
#include "production/BuildingGoodsRoot.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "framework/GameLookup.h"
#include "production/records/BuildingData.h"
#include "tables/ItemServices.h"

namespace {
// Null data counts as no entries, so a locked building and an empty stock take the same path.
int EntryCount(const BuildingData* data) {
    return data ? static_cast<int>(data->GoodsDatas.size()) : 0;
}
}  // namespace

void BuildingGoodsRoot::Init(const BuildingData* data) {
    itemServices = &Game().Service<ItemServices>();
    // One entry takes a quarter of the full height: a frameTotalHeight of 8 gives 2 per entry.
    onceHeight = frameTotalHeight * 0.25f;
    rows.clear();
    icons.clear();
    goodsCountTexts.clear();
    const int n = EntryCount(data);
    if (engine::SceneObject* root = itemRoot.Get()) {
        for (size_t i = 0; i < root->ChildCount(); ++i) {
            engine::SceneObject* row = root->Child(i);
            engine::SceneObject* icon = row->Find("Icon");
            engine::SceneObject* text = row->Find("GoodsCountText");
            rows.emplace_back(row);
            // A missing icon or text is stored as an empty reference rather than skipped. Skipping
            // it would shift the later indices, and the three vectors would no longer describe the
            // same row.
            icons.emplace_back(icon ? icon->GetComponent<engine::SpriteRenderer>() : nullptr);
            goodsCountTexts.emplace_back(text ? text->GetComponent<engine::WorldText>() : nullptr);
            row->SetActive(static_cast<int>(i) < n);
        }
    }
    UpdateItems(data);
}

void BuildingGoodsRoot::UpdateItems(const BuildingData* data) {
    const int n = EntryCount(data);
    for (size_t i = 0; i < rows.size(); ++i) {
        const bool shown = static_cast<int>(i) < n;
        if (shown) {
            // The data cannot be null here: shown requires n above 0, which EntryCount returns
            // only for real data.
            const BuildingGoodsData& entry = data->GoodsDatas[i];
            if (engine::SpriteRenderer* icon = icons[i].Get()) {
                // Emptied first, so that a row whose new item has no picture does not keep the
                // previous item's icon.
                icon->sprite = engine::Sprite();
                if (itemServices) {
                    const ItemConfig& item = itemServices->GetItemConfig(entry.ItemID);
                    if (const ItemSprite* picture = itemServices->GetItemSprite(item.SpriteIndex))
                        icon->sprite = engine::Sprite(picture->path);
                }
            }
            if (engine::WorldText* text = goodsCountTexts[i].Get())
                text->text = "x" + std::to_string(entry.Count);
        }
        if (engine::SceneObject* row = rows[i].Get()) row->SetActive(shown);
    }
    UpdateFrameSize(n);
}

void BuildingGoodsRoot::UpdateFrameSize(int itemCount) {
    if (itemCount <= 0) {
        SetActive(false);
        return;
    }
    SetActive(true);
    engine::SpriteRenderer* f = frame.Get();
    if (!f) return;
    float height = frameStartHeight;
    // With onceHeight 2 and four rows, three entries give 3 * 2 + 0.1 = 6.1 and four give exactly
    // 8. A single entry keeps frameStartHeight.
    if (itemCount != 1) {
        height = onceHeight * static_cast<float>(itemCount);
        if (static_cast<int>(rows.size()) > itemCount) height += 0.1f;
    }
    // The drawn width stays: an unset size means the picture's own width.
    const float width = f->size.x != 0 ? f->size.x : f->DrawnSize().x;
    f->size = engine::Vec2{width, height};
    // A frame drawn in pieces keeps its top piece on the stretched part's upper edge.
    if (engine::SceneObject* top = f->Owner().Find(kTopPieceName)) {
        engine::Vec3 p = top->transform().LocalPosition();
        // Only y changes; the piece keeps its own x and depth.
        p.y = height;
        top->transform().SetLocalPosition(p);
    }
}

void BuildingGoodsRoot::SetActive(bool active) {
    if (engine::SpriteRenderer* f = frame.Get()) f->Owner().SetActive(active);
}
