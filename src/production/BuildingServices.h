#pragma once
#include "framework/ServiceBase.h"

class BuildingServices : public ServiceBase {
public:
    TW_CLASS_NAME(BuildingServices)
};
