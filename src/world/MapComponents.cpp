/*
 * Hides tile maps by clearing their draw flag, which leaves the tiles in place, and passes an
 * on/off switch to a referenced object.
 */
#include "world/MapComponents.h"

#include "engine/core/SceneObject.h"
#include "engine/render/TileMap.h"

void HideTilemapColliderOnPlay::FirstFrame() {
    if (auto* map = Owner().GetComponent<engine::TileMap>()) map->drawEnabled = false;
}

void AutoCloseTileRenderer::Created() {
    if (auto* map = Owner().GetComponent<engine::TileMap>()) map->drawEnabled = false;
}

void AutoHideObject::SetActive(bool active) {
    if (engine::SceneObject* o = hideObject.Get()) o->SetActive(active);
}
