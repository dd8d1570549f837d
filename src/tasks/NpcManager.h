#pragma once
#include "framework/ManagerBase.h"

class NpcManager : public ManagerBase {
public:
    TW_CLASS_NAME(NpcManager)
};
