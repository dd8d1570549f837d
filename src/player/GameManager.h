#pragma once
#include "framework/ManagerBase.h"

class GameManager : public ManagerBase {
public:
    TW_CLASS_NAME(GameManager)
};
