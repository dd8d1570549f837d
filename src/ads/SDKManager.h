#pragma once
#include "engine/core/Component.h"

class SDKManager : public engine::Component {
public:
    void Init() {}
};
