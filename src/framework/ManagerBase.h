#pragma once
// Base of the scene managers: components on scene objects that own and coordinate scene objects.
// Init runs before the manager is registered (it may look up services, no managers);
// OnAwake and OnStart run once each after every service has started.
#include <string_view>

#include "engine/core/Component.h"
#include "framework/ServiceBase.h"

class ManagerBase : public engine::Component {
  public:
    virtual void Init() {}
    virtual void OnAwake() {}
    virtual void OnStart() {}
    virtual std::string_view ClassName() const = 0;

    /// No manager loads anything asynchronously: every one counts as loaded from the start.
    bool asyncLoadDone = true;
};
