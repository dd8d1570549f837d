/*
 * Shows a crop stage by setting a sprite and its sorting order; references left unset are looked
 * up once at creation, and a renderer or group that is still missing is skipped.
 */
#include "production/FarmItem.h"

#include "engine/core/SceneObject.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"

void FarmItem::OnGrowth(const engine::Sprite& sprite, int layer) {
    if (engine::SpriteRenderer* r = spriteRenderer.Get()) r->sprite = sprite;
    if (engine::SortingGroup* g = sortingGroup.Get()) g->sortingOrder = layer;
}

void FarmItem::Created() {
    if (!spriteRenderer) spriteRenderer.Reset(Owner().GetComponent<engine::SpriteRenderer>());
    if (!sortingGroup) sortingGroup.Reset(Owner().GetComponent<engine::SortingGroup>());
}
