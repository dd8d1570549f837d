#pragma once
#include "framework/ServiceBase.h"

class GameServices : public ServiceBase {
public:
    TW_CLASS_NAME(GameServices)
};
