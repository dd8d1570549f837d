#pragma once
#include "framework/ManagerBase.h"

class UIManager : public ManagerBase {
public:
    TW_CLASS_NAME(UIManager)
};
