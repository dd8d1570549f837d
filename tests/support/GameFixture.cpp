#include "support/GameFixture.h"

#include <fstream>
#include <random>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::random_device rd;
    fs::path p = fs::temp_directory_path() / ("tarnwick-test-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(p);
    path_ = p.string();
}

TempDir::~TempDir() {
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
    fs::copy(fs::path(TARNWICK_SOURCE_DIR) / "content", path_,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

void TempDir::Rewrite(const std::string& relative, const std::string& pattern,
                      const std::string& replacement) const {
    std::ifstream in(fs::path(path_) / relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    Write(relative, std::regex_replace(text.str(), std::regex(pattern), replacement));
}

void TempDir::FellAtFirstStrike() const {
    Rewrite("tables/Store_ResourceConfig.json", R"("Endurance"\s*:\s*\d+)", "\"Endurance\": 1");
}

GameFixture::GameFixture(std::string contentDir)
    : assets(dispatcher, std::move(contentDir)), app(scene, dispatcher, platform) {
    scene.SetDispatcher(&dispatcher);
    env.store = &store;
    env.assets = &assets;
    env.settings.loadedWaitingTime = 0;
}

GameFixture::~GameFixture() {
    // Let background work finish before the scene and the asset store go away.
    dispatcher.WaitIdle();
}

GameLanuncher& GameFixture::Launch(std::vector<GameLanuncher::ServiceFactory> services,
                                   std::function<void(engine::Scene&)> buildScene) {
    if (buildScene) buildScene(scene);
    auto& o = scene.CreateObject("GameLanuncher");
    launcher = &o.AddComponent<GameLanuncher>(env, std::move(services));
    return *launcher;
}

void GameFixture::RunFrames(int n) {
    for (int i = 0; i < n; ++i) app.RunFrame();
}

bool GameFixture::RunUntilLoaded(int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (launcher && launcher->allProgramLoadDone) return true;
        app.RunFrame();
    }
    return launcher && launcher->allProgramLoadDone;
}
