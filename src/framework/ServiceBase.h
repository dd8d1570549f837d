#pragma once
// Base of the data services: plain objects that own data and rules for the whole run.
// Init sets up the service and starts its loads (no lookups of other services there);
// OnStart runs once all loading is done and is where a service fetches the others.
#include <string_view>

/// Gives a service, manager or window class its registration name (a window's is also the key of
/// its layout file): the class's own name.
#define TW_CLASS_NAME(Name) TW_CLASS_NAME_KEYED(Name, #Name)
/// The same for a class registered under a key other than its name (a layout file whose name keeps
/// an older spelling): TW_CLASS_NAME_KEYED(UI_ResourceBar, "UI_ResourceBar").
#define TW_CLASS_NAME_KEYED(Name, key)                  \
    static constexpr std::string_view kClassName = key; \
    std::string_view ClassName() const override {       \
        return kClassName;                              \
    }

class ServiceBase {
  public:
    virtual ~ServiceBase() = default;
    virtual void Init() {}
    virtual void OnStart() {}
    virtual std::string_view ClassName() const = 0;

    /// Counts one finished asynchronous load; the service is loaded once all have finished.
    void CheckAsyncLoadDone() {
        ++loadedCount;
        if (loadedCount >= maxLoadedCount) asyncLoadDone = true;
    }

    bool asyncLoadDone = true;
    int loadedCount = 0;
    int maxLoadedCount = 0;

  protected:
    /// For Init: the service waits for `count` asynchronous loads.
    void ExpectAsyncLoads(int count) {
        asyncLoadDone = count <= 0;
        loadedCount = 0;
        maxLoadedCount = count;
    }
};
