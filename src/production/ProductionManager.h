#pragma once
#include "framework/ManagerBase.h"

class ProductionManager : public ManagerBase {
public:
    TW_CLASS_NAME(ProductionManager)
};
