#pragma once
// A small game for tests: a scene, a headless loop, content from a folder, a save in memory and a
// launcher with the services the test asks for.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameLauncher.h"
#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Scene.h"
#include "engine/platform/App.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/storage/MemoryStore.h"

/// A temporary content folder whose files a test writes; removed at the end.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }
    /// Writes `text` to `relative` (folders are made as needed).
    void Write(const std::string& relative, const std::string& text) const;
    /// Copies the shipped content folder into this one (then tests overwrite single files).
    void CopyShippedContent() const;
    /// Rewrites `relative` in place: every match of the regular expression `pattern` becomes
    /// `replacement`.
    void Rewrite(const std::string& relative, const std::string& pattern,
                 const std::string& replacement) const;
    /// In a copy of the content: every tree and stone falls at the first strike.
    void FellAtFirstStrike() const;

  private:
    std::string path_;
};

/// The launcher's factory of a service of type T.
template <typename T>
GameLauncher::ServiceFactory Make() {
    return [] { return std::make_unique<T>(); };
}

/// Places the launcher with `services` in `scene`. With `completeWorld` the world is made whole
/// first, as described at GameFixture::Launch (the benchmarks' worlds use this too); the bare audio
/// manager plays on `silentAudio`, made here if empty.
GameLauncher& PlaceLauncher(engine::Scene& scene, GameEnvironment& env,
                            std::vector<GameLauncher::ServiceFactory> services, bool completeWorld,
                            std::unique_ptr<engine::AudioDevice>& silentAudio);

class GameFixture {
  public:
    /// Content from `contentDir` (default: the shipped content).
    explicit GameFixture(std::string contentDir = std::string(TARNWICK_SOURCE_DIR) + "/content");
    ~GameFixture();

    /// Creates the launcher with `services` (default: the game's eleven), after `buildScene` has
    /// placed whatever managers and objects the test needs. The minimum loading time is
    /// env.settings.loadedWaitingTime, 0 unless the test sets it before.
    ///
    /// Every object of the game looks its services and managers up and a missing one fails the
    /// start-up, so with `completeWorld` (the default) the world is made whole: the game's
    /// services the test did not list come after its own, and each of the game's managers (and
    /// the advert front) the scene lacks is placed bare, without editor references: the audio
    /// manager with the shipped clips on a silent device, the window manager only in a world
    /// without windows (it would take them over).
    GameLauncher& Launch(std::vector<GameLauncher::ServiceFactory> services = GameLauncher::GameServiceList(),
                         std::function<void(engine::Scene&)> buildScene = nullptr);
    void RunFrames(int n);
    /// Runs frames until start-up has ended; false if it has not after `maxFrames`.
    bool RunUntilLoaded(int maxFrames = 600);
    void SendAppEvent(engine::AppEvent e) { scene.SendAppEvent(e); }

    /// The bare audio manager's players play on this; made before the scene, so it goes after it.
    std::unique_ptr<engine::AudioDevice> silentAudio;
    engine::Dispatcher dispatcher{1};
    engine::Scene scene{1};
    engine::AssetStore assets;
    engine::MemoryStore store;
    engine::HeadlessPlatform platform;
    engine::App app;
    GameEnvironment env;
    GameLauncher* launcher = nullptr;
    /// Off: the launcher gets exactly the test's services and scene (the launcher's own tests).
    bool completeWorld = true;
};
