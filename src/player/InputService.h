/*
 * Adds only a registration name to the ServiceBase defaults.
 */
#pragma once
#include "framework/ServiceBase.h"

class InputService : public ServiceBase {
public:
    TW_CLASS_NAME(InputService)
};
