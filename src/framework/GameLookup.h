#pragma once
// The one way any part of the game reaches a service, a manager or what the host gave the game:
// `Game().Service<ItemServices>()`, `Game().Manager<PoolManager>()`, `Game().Env()`. The launcher
// implements it and installs itself while it lives.
//
// One rule for what is missing: a lookup always returns a reference. A service or manager that is
// not there is an error naming its class (logged, then thrown as MissingLookup); the launcher's
// start passes report it as a failed start-up naming who asked, and the game ends with that
// message. Lookups are made where an object starts (Init, OnAwake, OnStart, a component's first
// frame), so a missing one shows at once, never as a skipped effect or a crash much later.
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/rx/Observable.h"
#include "framework/GameEnvironment.h"
#include "framework/Language.h"
#include "framework/ManagerBase.h"
#include "framework/ServiceBase.h"

namespace engine {
class Scene;
}
class SDKManager;

/// A lookup that found nothing (or a lookup made while no game runs).
class MissingLookup : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class GameLookup {
  public:
    virtual ~GameLookup() = default;

    /// The running game's lookup; MissingLookup when no game runs.
    static GameLookup& Ins();
    /// Whether a game runs: only for code that also runs without one (the tools and checks).
    static bool Running() { return current_ != nullptr; }

    template <typename T>
    T& Service() {
        T* found = dynamic_cast<T*>(ServiceNamed(T::kClassName));
        if (!found) Missing("service", T::kClassName);
        return *found;
    }
    template <typename T>
    T& Manager() {
        T* found = dynamic_cast<T*>(ManagerNamed(T::kClassName));
        if (!found) Missing("manager", T::kClassName);
        return *found;
    }
    /// The service or manager, or nullptr in a world without it (a part of the HUD that also
    /// sits in small test worlds).
    template <typename T>
    T* FindService() {
        return dynamic_cast<T*>(ServiceNamed(T::kClassName));
    }
    template <typename T>
    T* FindManager() {
        return dynamic_cast<T*>(ManagerNamed(T::kClassName));
    }
    /// The advert front (made by the scene set-up beside the managers).
    virtual SDKManager& Adverts() = 0;

    virtual GameEnvironment& Env() = 0;
    virtual engine::Scene& Scene() = 0;
    /// The text language of this run (LanguageServices switches it).
    virtual Language TextLanguage() const = 0;
    virtual void SetTextLanguage(Language language) = 0;
    /// The loading screen's caption in the text language.
    virtual const std::string& LoadingCaption() const = 0;
    /// Whether start-up has ended; SubLoaded publishes the single `true` when it does.
    virtual bool Loaded() const = 0;
    /// How much of start-up has loaded, 0 to 1.
    virtual float LoadingProgress() const = 0;
    virtual engine::rx::Observable<bool> SubLoaded() const = 0;

    /// Logs the missing class by name and throws MissingLookup.
    [[noreturn]] static void Missing(std::string_view kind, std::string_view name);

  protected:
    virtual ServiceBase* ServiceNamed(std::string_view name) = 0;
    virtual ManagerBase* ManagerNamed(std::string_view name) = 0;
    static void Install(GameLookup* lookup) { current_ = lookup; }
    static void Uninstall(GameLookup* lookup) {
        if (current_ == lookup) current_ = nullptr;
    }

  private:
    static inline GameLookup* current_ = nullptr;
};

/// The running game's lookup (see GameLookup).
inline GameLookup& Game() {
    return GameLookup::Ins();
}
