/*
 * Drives start-up as a chain of callbacks. Creation publishes the launcher as the game's lookup,
 * then InitAll creates and initialises the services, sorts and initialises the scene's managers,
 * and subscribes CheckLoad to the frame tick. CheckLoad polls the asyncLoadDone flags until
 * everything has loaded and the minimum waiting time is over, then calls StartSequence through
 * onLoaded_. The maps allServices and allManagers answer lookups by name, while serviceOrder_ and
 * managerOrder_ keep the sequence that the start passes follow.
 */
#include "app/GameLauncher.h"

#include <algorithm>
#include <cstdio>

#include "ads/SDKManager.h"
#include "audio/AudioManager.h"
#include "engine/core/Scene.h"
#include "guide/GuideManager.h"
#include "player/GameManager.h"
#include "player/PlayerManager.h"
#include "player/services/InputService.h"
#include "production/BuildingManager.h"
#include "production/ProductionManager.h"
#include "production/services/BuildingServices.h"
#include "production/services/ProductionServices.h"
#include "save/UserDataServices.h"
#include "tables/BMSServices.h"
#include "tables/GameServices.h"
#include "tables/ItemServices.h"
#include "tables/LanguageServices.h"
#include "tasks/NpcManager.h"
#include "tasks/services/TaskServices.h"
#include "ui/UILoading.h"
#include "ui/base/UIManager.h"
#include "world/MapManager.h"
#include "world/PoolManager.h"
#include "world/services/ChestServices.h"
#include "world/services/MapServices.h"

namespace {
// Wraps construction in a callable, so listing the services creates none of them; InitAll makes
// each one just before its Init.
template <typename T>
GameLauncher::ServiceFactory Make() {
    return [] { return std::make_unique<T>(); };
}
}  // namespace

std::vector<GameLauncher::ServiceFactory> GameLauncher::GameServiceList() {
    return {Make<BMSServices>(),  Make<BuildingServices>(), Make<ChestServices>(), Make<GameServices>(),
            Make<ItemServices>(), Make<LanguageServices>(), Make<MapServices>(),   Make<ProductionServices>(),
            Make<TaskServices>(), Make<UserDataServices>(), Make<InputService>()};
}

// Serves twice: InitAll ranks managers by their position here, and the constructor's default
// argument takes the same names as the managers that must be present.
const std::vector<std::string>& GameLauncher::ManagerOrder() {
    static const std::vector<std::string> order{
        std::string(BuildingManager::kClassName), std::string(GameManager::kClassName),
        std::string(GuideManager::kClassName),    std::string(MapManager::kClassName),
        std::string(NpcManager::kClassName),      std::string(PlayerManager::kClassName),
        std::string(PoolManager::kClassName),     std::string(ProductionManager::kClassName),
        std::string(AudioManager::kClassName),    std::string(UIManager::kClassName)};
    return order;
}

GameLauncher::GameLauncher(GameEnvironment env, std::vector<ServiceFactory> services,
                           std::vector<std::string> requiredManagers)
    : env_(std::move(env)),
      serviceFactories_(std::move(services)),
      requiredManagers_(std::move(requiredManagers)) {
    // Reads from env_, since the parameter env has already been moved from.
    loadedWaitingTime = env_.settings.loadedWaitingTime;
    language = env_.settings.language;
    // GetLoadingLanguage indexes this list by the Language value, so the captions must stay in the
    // order of that enum.
    loadingLanguage = {env_.settings.loadingCaptionCN, env_.settings.loadingCaptionEN};
}

// Clears Ins only when it still points here, so a launcher created later keeps its place.
GameLauncher::~GameLauncher() {
    if (Ins == this) Ins = nullptr;
    Uninstall(this);
}

void GameLauncher::Destroyed() {
    // Both subscriptions hold callbacks that capture this, so they end before the launcher goes.
    asyncLoadIDisposable.Dispose();
    delayLoadedDB.Dispose();
    if (Ins == this) Ins = nullptr;
    Uninstall(this);
}

ServiceBase* GameLauncher::ServiceNamed(std::string_view name) {
    auto it = allServices.find(name);
    return it == allServices.end() ? nullptr : it->second.get();
}

ManagerBase* GameLauncher::ManagerNamed(std::string_view name) {
    auto it = allManagers.find(name);
    return it == allManagers.end() ? nullptr : it->second.Get();
}

// A reference cannot express "none", so an unset or dead advert front goes to Missing, which must
// not return: the next line dereferences the pointer.
SDKManager& GameLauncher::Adverts() {
    SDKManager* sdk = sdkManager.Get();
    if (!sdk) Missing("advert front", "SDKManager");
    return *sdk;
}

template <typename Step>
void GameLauncher::RunStep(std::string_view who, const char* pass, Step&& step) {
    try {
        step();
    } catch (const MissingLookup& e) {
        // Puts the step in front of the cause, as in "start-up failed in MapManager.Init: ...",
        // then throws the same type again so the caller still sees a failed lookup. Exceptions of
        // other types pass through untouched.
        const std::string message = "start-up failed in " + std::string(who) + "." + pass + ": " + e.what();
        engine::Log::Error(message);
        throw MissingLookup(message);
    }
}

void GameLauncher::Created() {
    // Ins and the lookup are set before InitAll, because the Init calls it makes may already look
    // up services through them.
    Ins = this;
    Install(this);
    engine::Log::Info("Tarnwick Islands " TARNWICK_VERSION " (advert build)");
    globalEvent = &GlobalEvent::Ins();
    InitAll([this] { StartSequence(); });
    if (UILoading* loading = loadingMenu.Get()) loading->Init(*this);
}

void GameLauncher::FirstFrame() {
    if (SDKManager* sdk = sdkManager.Get()) RunStep("SDKManager", "Init", [sdk] { sdk->Init(); });
}

void GameLauncher::InitAll(CallBack<> onLoaded) {
    onLoaded_ = std::move(onLoaded);
    asyncLoadedSubject = engine::rx::Subject<bool>();
    delayLoadFinished = false;
    allProgramLoadDone = false;

    allServices.clear();
    serviceOrder_.clear();
    for (auto& make : serviceFactories_) {
        std::unique_ptr<ServiceBase> service = make();
        std::string name(service->ClassName());
        engine::Log::Info("初始化服务: " + name);
        ServiceBase* raw = service.get();
        // Stored before its Init runs, so a service can find itself and those listed earlier, but
        // not later ones. Class names must be unique: serviceOrder_ holds plain pointers into
        // objects this map owns, and a repeated name would replace the first owner.
        allServices[name] = std::move(service);
        serviceOrder_.push_back(raw);
        RunStep(name, "Init", [raw] { raw->Init(); });
    }

    allManagers.clear();
    managerOrder_.clear();
    std::vector<ManagerBase*> found = GetScene().FindComponents<ManagerBase>();
    for (const std::string& name : requiredManagers_) {
        const bool placed =
            std::any_of(found.begin(), found.end(), [&](ManagerBase* m) { return m->ClassName() == name; });
        if (!placed) RunStep("GameScene", "Build", [&] { Missing("manager", name); });
    }
    if (found.empty()) return;
    const auto& order = ManagerOrder();
    // A name missing from the order gets rank order.size(), here 10, and so sorts after UIManager
    // at 9; the stable sort keeps such managers in the order the scene returned them.
    auto rank = [&](ManagerBase* m) {
        auto it = std::find(order.begin(), order.end(), std::string(m->ClassName()));
        return static_cast<int>(it - order.begin());
    };
    std::stable_sort(found.begin(), found.end(),
                     [&](ManagerBase* a, ManagerBase* b) { return rank(a) < rank(b); });
    for (ManagerBase* m : found) {
        std::string name(m->ClassName());
        RunStep(name, "Init", [m] { m->Init(); });
        engine::Log::Info("初始化管理器: " + name);
        // Entered after Init, unlike the services, so during its Init a manager finds by name only
        // those ranked before it.
        allManagers[name] = engine::Ref<ManagerBase>(m);
        managerOrder_.emplace_back(m);
    }

    if (loadedWaitingTime > 0) {
        delayLoadedDB = GetScene().Timer(loadedWaitingTime).Subscribe([this](const int64_t&) {
            delayLoadFinished = true;
            delayLoadedDB.Dispose();
        });
    } else {
        delayLoadFinished = true;
    }
    asyncLoadIDisposable = GetScene().EveryFrame().Subscribe([this](const int64_t&) { CheckLoad(); });
}

void GameLauncher::CheckLoad() {
    serviceAsyncLoadDoneCount = 0;
    managerAsyncLoadDoneCount = 0;
    for (ServiceBase* s : serviceOrder_)
        if (s->asyncLoadDone) ++serviceAsyncLoadDoneCount;
    for (auto& m : managerOrder_)
        if (m && m->asyncLoadDone) ++managerAsyncLoadDoneCount;
    const int total = static_cast<int>(serviceOrder_.size() + managerOrder_.size());
    const int loaded = serviceAsyncLoadDoneCount + managerAsyncLoadDoneCount;
    // With 11 services and 10 managers, 7 finished loads give 7 / 21, logged as 33%. An empty
    // total counts as complete, which avoids dividing by zero.
    baseLoadingProgress = total > 0 ? static_cast<float>(loaded) / static_cast<float>(total) : 1.0f;
    // Logs only on a change, not every frame; the initial -1 lets the first check log even at 0%.
    if (baseLoadingProgress != lastLoggedProgress_) {
        lastLoggedProgress_ = baseLoadingProgress;
        char line[96];
        std::snprintf(line, sizeof line, "loading: %d of %d loaded (%.0f%%)", loaded, total,
                      baseLoadingProgress * 100);
        engine::Log::Info(line);
    }
    if (loaded >= total && delayLoadFinished) {
        engine::Log::Error("所有服务/管理器的异步加载完成");
        // The start passes run before allProgramLoadDone is set, so Loaded() is still false inside
        // OnAwake and OnStart, and subscribers hear of the end only after every pass.
        if (onLoaded_) onLoaded_();
        allProgramLoadDone = true;
        asyncLoadedSubject.OnNext(true);
        asyncLoadIDisposable.Dispose();
    }
}

// Each pass finishes before the next begins, so a manager's OnStart can rely on every service
// having started and every living manager having run OnAwake. Managers destroyed since Init are
// skipped.
void GameLauncher::StartSequence() {
    for (ServiceBase* s : serviceOrder_) RunStep(s->ClassName(), "OnStart", [s] { s->OnStart(); });
    for (auto& m : managerOrder_)
        if (ManagerBase* mgr = m.Get()) RunStep(mgr->ClassName(), "OnAwake", [mgr] { mgr->OnAwake(); });
    for (auto& m : managerOrder_)
        if (ManagerBase* mgr = m.Get()) RunStep(mgr->ClassName(), "OnStart", [mgr] { mgr->OnStart(); });
}

const std::string& GameLauncher::GetLoadingLanguage() const {
    // Returned by reference, so the empty text for a language without a caption has to outlive the
    // call.
    static const std::string kEmpty;
    size_t i = static_cast<size_t>(language);
    return i < loadingLanguage.size() ? loadingLanguage[i] : kEmpty;
}
