#pragma once
// Registers the production components that templates and the level name (buildings, their stock
// display, farm plots and crop sprites, livestock, drones, and the two managers), each with the
// reader of its editor values:
//   BuildingManager, ProductionManager     no fields
//   Building_Farm / Building_Pasture       "buildingID", "buildingGoodsRoot" (ref), "buildingRenderer"
//                                          (ref), "lockSprite", "unlockSprite", "lockRoot" (ref),
//                                          "outProductionPoint" (ref); the farm also "productionAreas"
//                                          (list of refs to plots), "areaRoot" (ref); the pasture
//                                          "animalRoot" (ref), "animalPrototypes" (template keys)
//   BuildingGoodsRoot                      "frameTotalHeight", "frameStartHeight", "frame" (ref to a
//                                          SpriteRenderer), "itemRoot" (ref)
//   ProductionArea_Farm                    "areaID", "productionID", "areaCollider" (ref),
//                                          "farmItemRoot" (ref), "iconSpriteRenderer" (ref)
//   FarmItem                               "spriteRenderer", "sortingGroup" (refs; none: its own object's)
//   PastureAnimal                          the BaseAnimal fields ("animalID", "moveSpeed", "moveLength",
//                                          "waitingTime", "maxMoveTime", "anim", "spriteRoot",
//                                          "rayLayerMask", "selfTag") and "readyRoot" (ref)
//   AI_Drone                               "droneBody" (ref), "anim" (ref), "triggerRadius"
namespace engine {
class ComponentRegistry;
}

void RegisterProductionComponents(engine::ComponentRegistry& registry);
