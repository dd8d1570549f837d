/*
 * Declares a service that adds only its class name to the base.
 */
#pragma once
#include "framework/ServiceBase.h"

class TaskServices : public ServiceBase {
public:
    TW_CLASS_NAME(TaskServices)
};
