#pragma once
#include "framework/ManagerBase.h"

class BuildingManager : public ManagerBase {
public:
    TW_CLASS_NAME(BuildingManager)
};
