#pragma once
// Small components placed on map objects in the level.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// Switches off the drawing of the tile map on its object when it starts, so blocking tiles
/// block without being seen.
class HideTilemapColliderOnPlay : public engine::Component {
  protected:
    void FirstFrame() override;
};

/// Switches off the drawing of the tile map on its object at its creation (the point maps).
class AutoCloseTileRenderer : public engine::Component {
  protected:
    void Created() override;
};

/// An area (layer 12) whose `hideObject` shows only while the player is inside it.
class AutoHideObject : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> hideObject;
    void SetActive(bool active);
};

/// A marker without data or behaviour.
class WorldResourceAssets : public engine::Component {};
