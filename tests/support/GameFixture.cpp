/*
 * Builds the small game worlds that tests run in. Launch lets the test place its own objects, then
 * PlaceLauncher looks at what is there, fills in the services and managers that are absent, and
 * creates the launcher last, so its start-up finds a finished world. RunUntilLoaded then drives
 * frames until the launcher reports that loading is done. The silent audio device travels by
 * reference through these calls, so one already made is used again. TempDir supplies content
 * folders that a test can change without touching the shipped files.
 */
#include "support/GameFixture.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <sstream>

#include "ads/SDKManager.h"
#include "audio/AudioManager.h"
#include "audio/AudioSetup.h"
#include "guide/GuideManager.h"
#include "player/GameManager.h"
#include "player/PlayerManager.h"
#include "production/BuildingManager.h"
#include "production/ProductionManager.h"
#include "tasks/NpcManager.h"
#include "ui/base/UIBase.h"
#include "ui/base/UIManager.h"
#include "world/MapManager.h"
#include "world/PoolManager.h"

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::random_device rd;
    // Two random numbers in the name keep test processes that run at the same time out of each
    // other's folder.
    fs::path p = fs::temp_directory_path() / ("tarnwick-test-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(p);
    path_ = p.string();
}

TempDir::~TempDir() {
    // With an error code, a file that cannot be removed raises no exception here; one leaving a
    // destructor would end the whole test run.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void TempDir::Write(const std::string& relative, const std::string& text) const {
    fs::path p = fs::path(path_) / relative;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << text;
}

void TempDir::CopyShippedContent() const {
    // Files already in the folder are overwritten, so a test makes its own changes after this
    // call.
    fs::copy(fs::path(TARNWICK_SOURCE_DIR) / "content", path_,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

void TempDir::Rewrite(const std::string& relative, const std::string& pattern,
                      const std::string& replacement) const {
    std::ifstream in(fs::path(path_) / relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Closed first, because Write truncates and fills the same path. In `replacement`, $1 stands
    // for the pattern's first group, as std::regex_replace defines it.
    in.close();
    Write(relative, std::regex_replace(text.str(), std::regex(pattern), replacement));
}

void TempDir::FellAtFirstStrike() const {
    Rewrite("tables/Store_ResourceConfig.json", R"("Endurance"\s*:\s*\d+)", "\"Endurance\": 1");
}

GameFixture::GameFixture(std::string contentDir)
    : assets(dispatcher, std::move(contentDir)), app(scene, dispatcher, platform) {
    // The scene and env keep plain pointers to members of this fixture, so nothing that uses them
    // may outlive it.
    scene.SetDispatcher(&dispatcher);
    env.store = &store;
    env.assets = &assets;
    env.settings.loadedWaitingTime = 0;
}

GameFixture::~GameFixture() {
    // Let background work finish before the scene and the asset store go away.
    dispatcher.WaitIdle();
}

namespace {

template <typename T>
void PlaceIfAbsent(engine::Scene& scene, const std::set<std::string>& placed) {
    if (!placed.count(std::string(T::kClassName)))
        scene.CreateObject(std::string(T::kClassName)).AddComponent<T>();
}

/// The test's services, then those of the game's it did not list.
void CompleteServices(std::vector<GameLauncher::ServiceFactory>& services) {
    std::set<std::string> listed;
    // A service is built only to ask its name and is dropped at once, so service constructors run
    // more often than the launcher itself needs.
    for (auto& make : services) listed.insert(std::string(make()->ClassName()));
    for (auto& make : GameLauncher::GameServiceList())
        if (!listed.count(std::string(make()->ClassName()))) services.push_back(make);
}

void CompleteManagers(engine::Scene& scene, std::unique_ptr<engine::AudioDevice>& silentAudio) {
    std::set<std::string> placed;
    for (ManagerBase* m : scene.FindComponents<ManagerBase>(true)) placed.insert(std::string(m->ClassName()));
    PlaceIfAbsent<BuildingManager>(scene, placed);
    PlaceIfAbsent<GameManager>(scene, placed);
    PlaceIfAbsent<GuideManager>(scene, placed);
    PlaceIfAbsent<MapManager>(scene, placed);
    PlaceIfAbsent<NpcManager>(scene, placed);
    PlaceIfAbsent<PlayerManager>(scene, placed);
    PlaceIfAbsent<PoolManager>(scene, placed);
    PlaceIfAbsent<ProductionManager>(scene, placed);
    if (!placed.count(std::string(AudioManager::kClassName))) {
        // Set up as the game's scene does, with the shipped clips on a silent device.
        if (!silentAudio) silentAudio = engine::AudioDevice::Silent();
        AudioManager& audio =
            scene.CreateObject(std::string(AudioManager::kClassName)).AddComponent<AudioManager>();
        // The clips come from the source tree, not from the test's content folder, so a test with
        // a nearly empty TempDir still gets them.
        AudioSetup::Build(audio, *silentAudio, std::string(TARNWICK_SOURCE_DIR) + "/content/audio");
    }
    if (scene.FindComponents<UIBase>(true).empty()) PlaceIfAbsent<UIManager>(scene, placed);
}

}  // namespace

GameLauncher& PlaceLauncher(engine::Scene& scene, GameEnvironment& env,
                            std::vector<GameLauncher::ServiceFactory> services, bool completeWorld,
                            std::unique_ptr<engine::AudioDevice>& silentAudio) {
    SDKManager* front = nullptr;
    if (completeWorld) {
        CompleteServices(services);
        CompleteManagers(scene, silentAudio);
        // An advert front that the test placed itself is kept; a second one is not added.
        std::vector<SDKManager*> fronts = scene.FindComponents<SDKManager>(true);
        front =
            fronts.empty() ? &scene.CreateObject("SDKManager").AddComponent<SDKManager>() : fronts.front();
    }
    auto& o = scene.CreateObject("GameLauncher");
    // The advert front is set before the launcher's creation runs, as the game's scene set-up does.
    auto made = std::make_unique<GameLauncher>(env, std::move(services), std::vector<std::string>{});
    if (front) made->sdkManager = engine::Ref<SDKManager>(front);
    // Taken before the move, since `made` is empty once the object owns the launcher.
    GameLauncher& launcher = *made;
    o.Attach(std::move(made), true);
    return launcher;
}

GameLauncher& GameFixture::Launch(std::vector<GameLauncher::ServiceFactory> services,
                                  std::function<void(engine::Scene&)> buildScene) {
    if (buildScene) buildScene(scene);
    launcher = &PlaceLauncher(scene, env, std::move(services), completeWorld, silentAudio);
    return *launcher;
}

void GameFixture::RunFrames(int n) {
    for (int i = 0; i < n; ++i) app.RunFrame();
}

// The state is checked before each frame and once more after the last, so a load that ends in
// frame `maxFrames` still counts. Without a launcher the frames run and the result is false.
bool GameFixture::RunUntilLoaded(int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (launcher && launcher->allProgramLoadDone) return true;
        app.RunFrame();
    }
    return launcher && launcher->allProgramLoadDone;
}
