#pragma once
// The single entry of the game: creates the services, initialises the scene's managers, waits for
// their asynchronous loads and the minimum loading time, then runs the three start passes.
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
#include "framework/GlobalEvent.h"
#include "framework/Language.h"
#include "framework/ManagerBase.h"
#include "framework/ServiceBase.h"

class SDKManager;
class UILoading;

class GameLanuncher : public engine::Component {
  public:
    using ServiceFactory = std::function<std::unique_ptr<ServiceBase>()>;
    /// The eleven services of the game, in their fixed order.
    static std::vector<ServiceFactory> GameServiceList();
    /// The order in which the scene's managers are initialised and started.
    static const std::vector<std::string>& ManagerOrder();

    /// `services` replaces the game's list (tests use small lists of their own).
    explicit GameLanuncher(GameEnvironment env, std::vector<ServiceFactory> services = GameServiceList());
    ~GameLanuncher() override;

    /// The one launcher; set at its creation.
    static inline GameLanuncher* Ins = nullptr;

    /// The service, or none without a message: for a manager that answers a service's streams
    /// when the service is part of this game (a test world may run without it).
    template <typename T>
    T* FindService() {
        auto it = allServices.find(std::string(T::kClassName));
        return it == allServices.end() ? nullptr : dynamic_cast<T*>(it->second.get());
    }
    template <typename T>
    T* GetService() {
        auto it = allServices.find(std::string(T::kClassName));
        if (it == allServices.end()) {
            engine::Log::Error("获取服务失败 " + std::string(T::kClassName) + " 字典中无该服务存在");
            return nullptr;
        }
        return dynamic_cast<T*>(it->second.get());
    }
    /// The manager, or none without a message (see FindService).
    template <typename T>
    T* FindManager() {
        auto it = allManagers.find(std::string(T::kClassName));
        return it == allManagers.end() || !it->second ? nullptr : dynamic_cast<T*>(it->second.Get());
    }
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
    float LoadingProgress() const { return baseLoadingProgress; }
    GameEnvironment& Env() { return env_; }

    bool allProgramLoadDone = false;
    engine::Ref<SDKManager> sdkManager;
    engine::Ref<UILoading> loadingMenu;
    float loadedWaitingTime = 3;
    Language language = Language::CN;
    std::vector<std::string> loadingLanguage;
    GlobalEvent* globalEvent = nullptr;
    std::map<std::string, std::unique_ptr<ServiceBase>> allServices;
    std::map<std::string, engine::Ref<ManagerBase>> allManagers;
    engine::rx::Subject<bool> asyncLoadedSubject;
    engine::rx::Subscription asyncLoadIDisposable;
    engine::rx::Subscription delayLoadedDB;
    bool delayLoadFinshed = false;
    int serviceAsyncLoadDoneCount = 0;
    int managerAsyncLoadDoneCount = 0;
    float baseLoadingProgress = 0;

    /// Services and managers in the order their passes run.
    const std::vector<ServiceBase*>& ServicesInOrder() const { return serviceOrder_; }
    const std::vector<engine::Ref<ManagerBase>>& ManagersInOrder() const { return managerOrder_; }

  protected:
    void Created() override;
    void FirstFrame() override;
    void Destroyed() override;

  private:
    void InitAll(CallBack<> onLoaded);
    void CheckLoad();
    void StartSequence();

    GameEnvironment env_;
    std::vector<ServiceFactory> serviceFactories_;
    std::vector<ServiceBase*> serviceOrder_;
    std::vector<engine::Ref<ManagerBase>> managerOrder_;
    CallBack<> onLoaded_;
    float lastLoggedProgress_ = -1;
};
