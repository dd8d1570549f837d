#pragma once
#include "framework/ManagerBase.h"

class GuideManager : public ManagerBase {
public:
    TW_CLASS_NAME(GuideManager)
};
