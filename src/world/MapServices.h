/*
 * Declares a service that adds just its class name to ServiceBase.
 */
#pragma once
#include "framework/ServiceBase.h"

class MapServices : public ServiceBase {
public:
    TW_CLASS_NAME(MapServices)
};
