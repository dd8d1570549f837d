#pragma once
// Objects placed by hand under the map's hint, fishing and fruit-tree roots (hint signs, fishing
// spots, fruit trees). The map starts each one once at its start-up, in child order.
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

class MapPlacedObject {
  public:
    virtual ~MapPlacedObject() = default;
    virtual void Init() = 0;

  protected:
    /// A placed object whose table row is missing leaves the physics world: the player never
    /// notices it, so no button is offered for something that cannot work.
    static void MakeInert(engine::SceneObject& o) {
        for (engine::Collider* c : o.GetComponents<engine::Collider>()) c->SetEnabled(false);
    }
};
