/*
 * Runs a pasture's livestock from unlock to save. The start builds one inactive prototype per
 * template key, which serves only to tell the kind's ID; the living animals are instantiated from
 * the key at the same index. Unlocking restores or creates livestock and starts three streams for
 * breeding, movement and drone dispatch. They share `animals`, which grows together with
 * `animalCount` in CreateAt. Saving walks that list and hands kinds and positions to the building
 * service.
 */
#include "production/Building_Pasture.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TemplateLoader.h"
#include "framework/GameLookup.h"
#include "production/AI_Drone.h"
#include "production/PastureAnimal.h"
#include "production/services/BuildingServices.h"
#include "production/services/ProductionServices.h"
#include "world/MapManager.h"

namespace {
constexpr const char* kPrototypeHolderName = "AnimalPrototypes";
/// Without island areas (a bare test world) a saved position this far out is no place at all.
constexpr float kFarthestSavedPosition = 100000.f;
}  // namespace

// Edges count as inside: with a center of 10 and an extent of 5, the values 5 to 15 pass. Both
// axes must fit the same area; matching x in one and y in another is not enough.
bool Building_Pasture::CanStandAt(engine::Vec2 at) {
    if (!std::isfinite(at.x) || !std::isfinite(at.y)) return false;
    const MapManager* map = Game().FindManager<MapManager>();
    if (map && !map->mapResourceUpdateBounds.empty()) {
        for (const MapResourceUpdateBounds& area : map->mapResourceUpdateBounds)
            if (std::fabs(at.x - area.bounds.center.x) <= area.bounds.extents.x &&
                std::fabs(at.y - area.bounds.center.y) <= area.bounds.extents.y)
                return true;
        // Once the map names areas they alone decide; the distance limit below is for a missing
        // map or an empty list.
        return false;
    }
    return std::fabs(at.x) <= kFarthestSavedPosition && std::fabs(at.y) <= kFarthestSavedPosition;
}

void Building_Pasture::Init() {
    productionServices = &Game().Service<ProductionServices>();
    ResetLivestockCounts(productionServices, animalMaxCount, animalCount);
    // Unlocking needs the limits and the prototypes, so both are in place before the base start
    // runs.
    BuildPrototypes();
    Building::Init();
}

void Building_Pasture::BuildPrototypes() {
    if (!prototypes.empty()) return;
    engine::TemplateLoader* templates = Game().Env().templates;
    if (!templates) {
        if (!animalPrototypes.empty()) engine::Log::Error("牧场无法创建牲畜原型: 没有模板加载器");
        return;
    }
    // The prototypes are read, never handed out: they wait inactive under the pasture.
    engine::SceneObject& holder = Owner().CreateChild(kPrototypeHolderName);
    holder.SetActive(false);
    for (const std::string& key : animalPrototypes) {
        engine::SceneObject* object = templates->Instantiate(GetScene(), key, &holder);
        PastureAnimal* animal = object ? object->GetComponent<PastureAnimal>() : nullptr;
        if (object && !animal) engine::Log::Error("牲畜原型没有 PastureAnimal: " + key);
        // A failed template still takes its slot, as an empty reference. With three keys of which
        // the second fails, index 2 still means the third key, which CreateAt relies on.
        prototypes.emplace_back(animal);
    }
}

void Building_Pasture::OnUnLock() {
    Building::OnUnLock();
    // The livestock part runs once. A second run would empty the list and restore the saved
    // animals beside those already standing, counting them twice.
    if (animalsStarted) return;
    animalsStarted = true;
    animals.clear();
    InitCreateAnimal();
    IntervalCreateAnimal();
    UpdateAnimal();
    IntervalUpdateAnimalState();
}

void Building_Pasture::InitCreateAnimal() {
    const BuildingData* record = Record();
    if (!record || record->animalDatas.empty()) {
        CreateBiological();
        return;
    }
    // Restoring keeps every saved livestock, even beyond a limit lowered since.
    const std::vector<AnimalData> saved = record->animalDatas;
    // The loop walks a copy, so it does not depend on the record staying unchanged while livestock
    // are created. An entry whose kind matches no prototype creates nothing and is therefore
    // absent from the next save.
    for (size_t n = 0; n < saved.size(); ++n) {
        const AnimalData& entry = saved[n];
        engine::Vec2 at{entry.positionX, entry.positionY};
        // Far outside the level the physics could not even place it: it comes back at the pasture.
        if (!CanStandAt(at)) {
            engine::Log::Error("存档数值超出范围 record \"" +
                               std::string(BuildingServices::kBuildingDataKey) +
                               "\": " + std::to_string(buildingID) + ".animalDatas[" + std::to_string(n) +
                               "] = (" + std::to_string(at.x) + ", " + std::to_string(at.y) +
                               ") is outside every island; placed anew at the pasture");
            at = OutPoint();
        }
        for (size_t i = 0; i < prototypes.size(); ++i) {
            PastureAnimal* prototype = prototypes[i].Get();
            if (prototype && prototype->animalID == entry.animalID) {
                CreateAt(i, at);
                break;
            }
        }
    }
}

void Building_Pasture::IntervalCreateAnimal() {
    createDB.Dispose();
    createDB = GetScene().Interval(kCreateInterval).Subscribe([this](const int64_t&) { CreateBiological(); });
}

// List order is priority: an earlier kind is filled up before a later one gets any. With limits 2
// and 3 and counts 2 and 1, the first fails 2 < 2, the second passes 1 < 3, and the result is 1. A
// kind without a limit entry has limit 0 and is not chosen; a count above the limit, as after a
// restore, also just skips the kind.
int Building_Pasture::ChooseAnimalPrototype() const {
    for (size_t i = 0; i < prototypes.size(); ++i) {
        const PastureAnimal* prototype = prototypes[i].Get();
        if (!prototype) continue;
        auto count = animalCount.find(prototype->animalID);
        auto limit = animalMaxCount.find(prototype->animalID);
        const int have = count == animalCount.end() ? 0 : count->second;
        const int most = limit == animalMaxCount.end() ? 0 : limit->second;
        if (have < most) return static_cast<int>(i);
    }
    return -1;
}

void Building_Pasture::CreateBiological() {
    const int index = ChooseAnimalPrototype();
    if (index < 0) return;
    CreateAt(static_cast<size_t>(index), OutPoint());
}

engine::Vec2 Building_Pasture::OutPoint() const {
    const engine::SceneObject* out = outProductionPoint.Get();
    return out ? out->transform().Position2D() : transform().Position2D();
}

// Returns nullptr, with list and count unchanged, when there is no loader, the index is out of
// range or the template yields no PastureAnimal.
PastureAnimal* Building_Pasture::CreateAt(size_t index, engine::Vec2 position) {
    engine::TemplateLoader* templates = Game().Env().templates;
    if (!templates || index >= animalPrototypes.size()) return nullptr;
    engine::SceneObject* parent = animalRoot.Get() ? animalRoot.Get() : &Owner();
    engine::SceneObject* object = templates->Instantiate(GetScene(), animalPrototypes[index], parent);
    PastureAnimal* animal = object ? object->GetComponent<PastureAnimal>() : nullptr;
    if (!animal) {
        // Without the component nothing would drive or count the object, so it must not stay in
        // the scene.
        if (object) object->Destroy();
        return nullptr;
    }
    // Position and door values are set before the animal enters the list, because its first
    // OnUpdate already measures the distance to the door. The template's own z is kept.
    object->transform().SetPosition(engine::Vec3(position, object->transform().Position().z));
    animal->doorPoint = OutPoint();
    animal->doorClearance = kDoorClearance;
    animal->Init();
    animals.emplace_back(animal);
    ++animalCount[animal->animalID];
    return animal;
}

void Building_Pasture::UpdateAnimal() {
    updateDB.Dispose();
    updateDB = GetScene().EveryFrame().Subscribe([this](const int64_t&) {
        if (animals.empty()) return;
        // By index: a livestock's frame may not add or remove livestock, but stay safe if it does.
        for (size_t i = 0; i < animals.size(); ++i)
            if (PastureAnimal* animal = animals[i].Get()) animal->OnUpdate();
    });
}

void Building_Pasture::IntervalUpdateAnimalState() {
    dispatchDB.Dispose();
    UpdateAnimalState();
    dispatchDB = GetScene().Interval(1.0).Subscribe([this](const int64_t&) { UpdateAnimalState(); });
}

// Only a livestock that is ready and has no drone reaches the limit check. Storing the drone in
// the animal marks it as served until its OnCollect clears the reference.
void Building_Pasture::UpdateAnimalState() {
    const engine::Vec2 home = transform().Position2D();
    for (size_t i = 0; i < animals.size(); ++i) {
        PastureAnimal* animal = animals[i].Get();
        if (!animal || animal->IsDroneWorking() || !animal->CanCollect()) continue;
        if (SentDroneIsMax()) return;
        animal->drone.Reset(CreateDrone(&animal->Owner(), DroneType::Pasture, home));
    }
}

void Building_Pasture::OnSaveData() {
    // Nothing to store before the livestock have started (a locked pasture).
    if (!animalsStarted) return;
    // Animals whose object is gone are left out. An empty list is stored as well, and the next
    // restore then starts with one new livestock.
    std::vector<LivestockPlace> places;
    for (const auto& ref : animals)
        if (const PastureAnimal* animal = ref.Get())
            places.push_back(LivestockPlace{animal->animalID, animal->transform().Position2D()});
    buildingServices->SetAnimalData(buildingID, places);
}

// The three callbacks capture a bare `this`, so they have to end before the pasture does.
void Building_Pasture::DisposeStreams() {
    createDB.Dispose();
    updateDB.Dispose();
    dispatchDB.Dispose();
}

void Building_Pasture::Destroyed() {
    DisposeStreams();
}
