#pragma once
#include "framework/ServiceBase.h"

class LanguageServices : public ServiceBase {
public:
    TW_CLASS_NAME(LanguageServices)
};
