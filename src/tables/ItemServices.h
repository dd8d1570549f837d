#pragma once
#include "framework/ServiceBase.h"

class ItemServices : public ServiceBase {
public:
    TW_CLASS_NAME(ItemServices)
};
