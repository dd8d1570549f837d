/*
 * Puts the finished cost text and the met flag on one line's widgets, skipping those left unset;
 * the comparison itself is the caller's.
 */
#include "ui/UI_UnLockBuildingItem.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void UI_UnLockBuildingItem::OnUpdate(const std::string& cost, bool isUnlock) {
    if (engine::Text* label = costText.Get()) label->text = cost;
    if (engine::SceneObject* tag = unlockTag.Get()) tag->SetActive(isUnlock);
    if (engine::Image* back = lineImage.Get()) {
        const std::string& look = isUnlock ? goodSprite : badSprite;
        // An empty sprite name keeps the current background.
        if (!look.empty()) back->sprite = engine::Sprite(look);
    }
}
