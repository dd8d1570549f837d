/*
 * Adds nothing to ServiceBase but its class name; it holds no state.
 */
#pragma once
#include "framework/ServiceBase.h"

class ChestServices : public ServiceBase {
public:
    TW_CLASS_NAME(ChestServices)
};
