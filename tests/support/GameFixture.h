#pragma once
// A small game for tests: a scene, a headless loop, content from a folder, a save in memory and a
// launcher with the services the test asks for.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/App.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/storage/MemoryStore.h"
#include "framework/GameLanuncher.h"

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

class GameFixture {
  public:
    /// Content from `contentDir` (default: the shipped content).
    explicit GameFixture(std::string contentDir = std::string(TARNWICK_SOURCE_DIR) + "/content");
    ~GameFixture();

    /// Creates the launcher with `services` (default: the game's eleven), after `buildScene` has
    /// placed whatever managers and objects the test needs. The minimum loading time is
    /// env.settings.loadedWaitingTime, 0 unless the test sets it before.
    GameLanuncher& Launch(
        std::vector<GameLanuncher::ServiceFactory> services = GameLanuncher::GameServiceList(),
        std::function<void(engine::Scene&)> buildScene = nullptr);
    void RunFrames(int n);
    /// Runs frames until start-up has ended; false if it has not after `maxFrames`.
    bool RunUntilLoaded(int maxFrames = 600);
    void SendAppEvent(engine::AppEvent e) { scene.SendAppEvent(e); }

    engine::Dispatcher dispatcher{1};
    engine::Scene scene{1};
    engine::AssetStore assets;
    engine::MemoryStore store;
    engine::HeadlessPlatform platform;
    engine::App app;
    GameEnvironment env;
    GameLanuncher* launcher = nullptr;
};
