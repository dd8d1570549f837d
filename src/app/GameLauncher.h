#pragma once
// The single entry of the game: creates the services, initialises the scene's managers, waits for
// their asynchronous loads and the minimum loading time, then runs the three start passes. It is
// the game's lookup (framework/GameLookup.h) while it lives: nothing but the composition root
// includes this header.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/rx/Subject.h"
#include "framework/CallBack.h"
#include "framework/GameEnvironment.h"
#include "framework/GameLookup.h"
#include "framework/GlobalEvent.h"
#include "framework/Language.h"
#include "framework/ManagerBase.h"
#include "framework/ServiceBase.h"

class SDKManager;
class UILoading;

class GameLauncher : public engine::Component, public GameLookup {
  public:
    using ServiceFactory = std::function<std::unique_ptr<ServiceBase>()>;
    /// The eleven services of the game, in their fixed order.
    static std::vector<ServiceFactory> GameServiceList();
    /// The order in which the scene's managers are initialised and started.
    static const std::vector<std::string>& ManagerOrder();

    /// `services` replaces the game's list (tests use small lists of their own). Every manager
    /// named in `requiredManagers` must be in the scene: one that is not fails the start-up.
    explicit GameLauncher(GameEnvironment env, std::vector<ServiceFactory> services = GameServiceList(),
                          std::vector<std::string> requiredManagers = ManagerOrder());
    ~GameLauncher() override;

    /// The one launcher; set at its creation.
    static inline GameLauncher* Ins = nullptr;

    /// For tests and tools that inspect a launcher: the service, or none with a logged error. The
    /// game itself looks up through GameLookup (`Game().Service<T>()`).
    template <typename T>
    T* GetService() {
        auto it = allServices.find(std::string(T::kClassName));
        if (it == allServices.end()) {
            engine::Log::Error("获取服务失败 " + std::string(T::kClassName) + " 字典中无该服务存在");
            return nullptr;
        }
        return dynamic_cast<T*>(it->second.get());
    }
    /// The manager, or none with a logged error (see GetService).
    template <typename T>
    T* GetManager() {
        auto it = allManagers.find(std::string(T::kClassName));
        if (it == allManagers.end() || !it->second) {
            engine::Log::Error("获取管理器失败 " + std::string(T::kClassName) + " 字典中无该服务存在");
            return nullptr;
        }
        return dynamic_cast<T*>(it->second.Get());
    }

    /// Receives the single `true` published when start-up ends; not replayed to later subscribers.
    engine::rx::Observable<bool> SubAsyncLoaded() const { return asyncLoadedSubject.AsObservable(); }
    const std::string& GetLoadingLanguage() const;
    float LoadingProgress() const override { return baseLoadingProgress; }

    // GameLookup
    SDKManager& Adverts() override;
    GameEnvironment& Env() override { return env_; }
    engine::Scene& Scene() override { return GetScene(); }
    Language TextLanguage() const override { return language; }
    void SetTextLanguage(Language value) override { language = value; }
    const std::string& LoadingCaption() const override { return GetLoadingLanguage(); }
    bool Loaded() const override { return allProgramLoadDone; }
    engine::rx::Observable<bool> SubLoaded() const override { return SubAsyncLoaded(); }

    bool allProgramLoadDone = false;
    engine::Ref<SDKManager> sdkManager;
    engine::Ref<UILoading> loadingMenu;
    float loadedWaitingTime = 3;
    Language language = Language::CN;
    std::vector<std::string> loadingLanguage;
    GlobalEvent* globalEvent = nullptr;
    std::map<std::string, std::unique_ptr<ServiceBase>, std::less<>> allServices;
    std::map<std::string, engine::Ref<ManagerBase>, std::less<>> allManagers;
    engine::rx::Subscription asyncLoadIDisposable;
    engine::rx::Subscription delayLoadedDB;
    bool delayLoadFinished = false;
    int serviceAsyncLoadDoneCount = 0;
    int managerAsyncLoadDoneCount = 0;
    float baseLoadingProgress = 0;

  protected:
    ServiceBase* ServiceNamed(std::string_view name) override;
    ManagerBase* ManagerNamed(std::string_view name) override;
    void Created() override;
    void FirstFrame() override;
    void Destroyed() override;

  private:
    friend class LauncherAccess;  // the tests' access to the loaded stream (tests/support/)

    void InitAll(CallBack<> onLoaded);
    void CheckLoad();
    void StartSequence();
    /// Runs one start step of `who`; a lookup that finds nothing there fails the start-up, naming
    /// the step and what was missing.
    template <typename Step>
    void RunStep(std::string_view who, const char* pass, Step&& step);

    engine::rx::Subject<bool> asyncLoadedSubject;
    GameEnvironment env_;
    std::vector<ServiceFactory> serviceFactories_;
    std::vector<std::string> requiredManagers_;
    std::vector<ServiceBase*> serviceOrder_;
    std::vector<engine::Ref<ManagerBase>> managerOrder_;
    CallBack<> onLoaded_;
    float lastLoggedProgress_ = -1;
};
