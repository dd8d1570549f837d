/*
 * Ties the component names found in templates and the level to C++ types, and to the functions
 * that fill their fields from editor values. Plain values go through Read, links to other objects
 * through ReadRef or ReadRefList. The quoted names are shared with that data, so renaming one here
 * means renaming it there too. Fields that both building types share are read in one helper, which
 * keeps their keys the same.
 */
#include "production/ProductionComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/TemplateLoader.h"
#include "engine/render/AnimStateMachine.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteField.h"
#include "engine/render/SpriteRenderer.h"
#include "production/AI_Drone.h"
#include "production/BuildingGoodsRoot.h"
#include "production/BuildingManager.h"
#include "production/Building_Farm.h"
#include "production/Building_Pasture.h"
#include "production/FarmItem.h"
#include "production/PastureAnimal.h"
#include "production/ProductionArea_Farm.h"
#include "production/ProductionManager.h"
#include "world/WorldComponents.h"

namespace {

// Takes the base type, so the farm and pasture readers can both pass their own component and then
// add what is theirs alone. The buildingID read here is also a position in the building table and
// the key of the save record.
void ReadBuildingFields(Building& b, engine::FieldReader& f) {
    f.Read("buildingID", b.buildingID);
    f.ReadRef("buildingGoodsRoot", b.buildingGoodsRoot);
    f.ReadRef("buildingRenderer", b.buildingRenderer);
    engine::ReadSprite(f, "lockSprite", b.lockSprite);
    engine::ReadSprite(f, "unlockSprite", b.unlockSprite);
    f.ReadRef("lockRoot", b.lockRoot);
    f.ReadRef("outProductionPoint", b.outProductionPoint);
    f.ReadRef("celebration", b.celebration);
}

}  // namespace

void RegisterProductionComponents(engine::ComponentRegistry& registry) {
    registry.Register<BuildingManager>("BuildingManager");
    // No reader is needed: the manager finds its plots by walking the direct children of its
    // object.
    registry.Register<ProductionManager>("ProductionManager");

    registry.Register<Building_Farm>("Building_Farm", [](Building_Farm& b, engine::FieldReader& f) {
        ReadBuildingFields(b, f);
        f.ReadRefList("productionAreas", b.productionAreas);
        f.ReadRef("areaRoot", b.areaRoot);
    });
    registry.Register<Building_Pasture>("Building_Pasture", [](Building_Pasture& b, engine::FieldReader& f) {
        ReadBuildingFields(b, f);
        f.ReadRef("animalRoot", b.animalRoot);
        // These are template keys, not objects of the scene, hence Read instead of ReadRef.
        f.Read("animalPrototypes", b.animalPrototypes);
    });
    registry.Register<BuildingGoodsRoot>("BuildingGoodsRoot",
                                         [](BuildingGoodsRoot& g, engine::FieldReader& f) {
                                             f.Read("frameTotalHeight", g.frameTotalHeight);
                                             f.Read("frameStartHeight", g.frameStartHeight);
                                             f.ReadRef("frame", g.frame);
                                             f.ReadRef("itemRoot", g.itemRoot);
                                         });

    registry.Register<ProductionArea_Farm>("ProductionArea_Farm",
                                           [](ProductionArea_Farm& p, engine::FieldReader& f) {
                                               // The plot's index in the saved stage and empty-flag
                                               // arrays, and its key in ProductionManager. Two
                                               // plots with the same number would share one saved
                                               // state, and the later one would replace the earlier
                                               // in the manager's map.
                                               f.Read("areaID", p.areaID);
                                               f.Read("productionID", p.productionID);
                                               f.ReadRef("areaCollider", p.areaCollider);
                                               f.ReadRef("farmItemRoot", p.farmItemRoot);
                                               f.ReadRef("iconSpriteRenderer", p.iconSpriteRenderer);
                                           });
    registry.Register<FarmItem>("FarmItem", [](FarmItem& item, engine::FieldReader& f) {
        f.ReadRef("spriteRenderer", item.spriteRenderer);
        f.ReadRef("sortingGroup", item.sortingGroup);
    });

    registry.Register<PastureAnimal>("PastureAnimal", [](PastureAnimal& a, engine::FieldReader& f) {
        // The fields common to animals come from their own reader; only the ready marker is added
        // for livestock.
        ReadBaseAnimalFields(a, f);
        f.ReadRef("readyRoot", a.readyRoot);
    });
    registry.Register<AI_Drone>("AI_Drone", [](AI_Drone& d, engine::FieldReader& f) {
        f.ReadRef("droneBody", d.droneBody);
        f.ReadRef("anim", d.anim);
        f.Read("triggerRadius", d.triggerRadius);
    });
}
