#pragma once
// Owns the main camera (its framing arrives with the world) and writes the save records when the
// application loses focus, is paused or quits.
#include "framework/ManagerBase.h"

class MapServices;
class BuildingServices;
class UserDataServices;
class AudioManager;

class GameManager : public ManagerBase {
public:
    TW_CLASS_NAME(GameManager)

    void Init() override;
    void OnStart() override;

    /// Writes "MapData", "BuildingData" and "UserDatas", in this order.
    void SaveAll();

    MapServices* mapServices = nullptr;
    BuildingServices* buildingServices = nullptr;
    UserDataServices* userDataServices = nullptr;
    AudioManager* audioManager = nullptr;

protected:
    void FocusChanged(bool focused) override;
    void PauseChanged(bool paused) override;
    void Quitting() override;
};
