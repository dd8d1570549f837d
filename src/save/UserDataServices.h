#pragma once
#include "framework/ServiceBase.h"

class UserDataServices : public ServiceBase {
public:
    TW_CLASS_NAME(UserDataServices)
};
