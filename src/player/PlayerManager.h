#pragma once
#include "framework/ManagerBase.h"

class PlayerManager : public ManagerBase {
public:
    TW_CLASS_NAME(PlayerManager)
};
