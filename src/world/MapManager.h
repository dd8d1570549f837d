#pragma once
#include "framework/ManagerBase.h"

class MapManager : public ManagerBase {
public:
    TW_CLASS_NAME(MapManager)
};
