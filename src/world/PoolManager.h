#pragma once
#include "framework/ManagerBase.h"

class PoolManager : public ManagerBase {
public:
    TW_CLASS_NAME(PoolManager)
};
