/*
 * Gives ServiceBase a subclass that adds only its class name.
 */
#pragma once
#include "framework/ServiceBase.h"

class ProductionServices : public ServiceBase {
public:
    TW_CLASS_NAME(ProductionServices)
};
