#pragma once
#include "framework/ServiceBase.h"

class BMSServices : public ServiceBase {
public:
    TW_CLASS_NAME(BMSServices)
};
