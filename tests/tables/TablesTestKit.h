#pragma once
// Shared bits of the tables tests: service factories and the launcher's own log lines.
#include <memory>
#include <string>

#include "app/GameLauncher.h"
#include "engine/core/Log.h"
#include "support/GameFixture.h"

namespace tables_test {

using ::Make;

/// The launcher only runs its load check in a scene that holds a manager; this one does nothing.
class TablesTestManager : public ManagerBase {
  public:
    TW_CLASS_NAME(TablesTestManager)
};

/// Starts `game` with `services` in a scene whose only manager is the one above.
inline GameLauncher& LaunchWith(GameFixture& game, std::vector<GameLauncher::ServiceFactory> services) {
    game.completeWorld = false;  // the table services alone, with nothing else loading
    return game.Launch(std::move(services), [](engine::Scene& scene) {
        scene.CreateObject("TablesTestManager").AddComponent<TablesTestManager>();
    });
}

/// Error lines other than the one the launcher writes on every start (loads done).
inline int ForeignErrors(const engine::LogCapture& log) {
    int n = 0;
    for (const engine::LogLine& line : log.Lines()) {
        if (line.level != engine::LogLevel::Error) continue;
        if (line.text.find("所有服务/管理器的异步加载完成") != std::string::npos) continue;
        ++n;
    }
    return n;
}

/// All error lines but the launcher's, joined for a failure message.
inline std::string ForeignErrorText(const engine::LogCapture& log) {
    std::string all;
    for (const engine::LogLine& line : log.Lines()) {
        if (line.level != engine::LogLevel::Error) continue;
        if (line.text.find("所有服务/管理器的异步加载完成") != std::string::npos) continue;
        all += line.text + "\n";
    }
    return all;
}

}  // namespace tables_test
