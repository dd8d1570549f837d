#pragma once
// The base of production areas: a patch the player and drones work on, recognised by its tag
// "ProductionArea". The base behaviour of every operation is to do nothing.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

class ProductionArea : public engine::Component {
  public:
    static constexpr const char* kTag = "ProductionArea";

    virtual void Init() {}
    /// Plants or harvests by hand (`isPlayer`) or by a drone; drops fly to `pickupTarget`.
    virtual void OnManualCollect(engine::SceneObject* pickupTarget, bool isPlayer) {}
    virtual void OnAutoPlant() {}
    virtual void OnChangeConfig(int productionID, float gainTime) {}
    virtual bool Interactive() { return true; }
    virtual bool IsRipe() { return false; }

    // Editor values.
    int areaID = 0;        ///< unique among plots; also the index into the save arrays
    int productionID = 0;  ///< the crop planted at start
    engine::Ref<engine::Collider> areaCollider;
};
