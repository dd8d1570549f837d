#pragma once
#include "framework/ManagerBase.h"

class AudioManager : public ManagerBase {
public:
    TW_CLASS_NAME(AudioManager)
};
