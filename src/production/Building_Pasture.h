#pragma once
// A pasture: once unlocked it restores its saved livestock, then adds one every 10 seconds (the
// first kind in its prototype list that is below its limit), drives them every frame and sends a
// drone every second to each one that can be collected, up to its drone limit. The livestock and
// their positions are saved with the building's record.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/rx/Subscription.h"
#include "production/Building.h"

class PastureAnimal;
class ProductionServices;

class Building_Pasture : public Building {
  public:
    /// Seconds between two new livestock.
    static constexpr double kCreateInterval = 10;
    /// Units the livestock keep from the output point, the barn door where the player stands to
    /// empty the stock: beyond the reach of the player's context button, even for a cow.
    static constexpr float kDoorClearance = 2.0f;

    /// Reads the kinds' limits, builds the prototypes, then the building's own start.
    void Init() override;
    /// The unlocked look, then the livestock: restore, breeding, per-frame driving, drone dispatch.
    void OnUnLock() override;
    /// Stores the livestock (kinds and positions) in the building's record.
    void OnSaveData() override;

    /// Restores the saved livestock, or creates the first one when none was saved.
    void InitCreateAnimal();
    /// Whether a saved livestock position lies on an island (inside the level when it names none).
    bool CanStandAt(engine::Vec2 at);
    void IntervalCreateAnimal();
    /// Adds one livestock of the first kind below its limit at the output point, if any.
    void CreateBiological();
    /// Index of the first prototype whose kind is below its limit; -1 when all are full.
    int ChooseAnimalPrototype() const;
    /// Drives every livestock once per frame.
    void UpdateAnimal();
    void IntervalUpdateAnimalState();
    /// One drone dispatch pass over the livestock, in order.
    void UpdateAnimalState();

    // Editor values.
    engine::Ref<engine::SceneObject> animalRoot;
    /// Template keys of the livestock prototypes, in order of preference.
    std::vector<std::string> animalPrototypes;

    /// The built prototypes (inactive, never handed out), parallel to `animalPrototypes`.
    std::vector<engine::Ref<PastureAnimal>> prototypes;
    std::map<int, int> animalMaxCount;
    std::map<int, int> animalCount;
    /// In order of creation; meaningful only once `animalsStarted` (the pasture is unlocked).
    std::vector<engine::Ref<PastureAnimal>> animals;
    bool animalsStarted = false;
    ProductionServices* productionServices = nullptr;

    engine::rx::Subscription createDB;
    engine::rx::Subscription updateDB;
    engine::rx::Subscription dispatchDB;

  protected:
    void Destroyed() override;

  private:
    void BuildPrototypes();
    /// A copy of prototype `index` under `animalRoot` at `position`, started and counted.
    PastureAnimal* CreateAt(size_t index, engine::Vec2 position);
    /// Where the stock is poured out and new livestock appear: the output point, else the barn.
    engine::Vec2 OutPoint() const;
    void DisposeStreams();
};
