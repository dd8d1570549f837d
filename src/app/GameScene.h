#pragma once
// Puts the game's scene together: the ten managers, the advert front, the loading screen and, last,
// the launcher, which starts everything.
#include "framework/GameEnvironment.h"
#include "world/LevelBuilder.h"

namespace engine {
class Scene;
}
class GameLauncher;

class GameScene {
  public:
    /// Builds the scene objects in `scene` and returns the launcher.
    static GameLauncher& Build(engine::Scene& scene, const GameEnvironment& env);
    /// The same with the level read before (on a thread while the window opened).
    static GameLauncher& Build(engine::Scene& scene, const GameEnvironment& env,
                               const LevelBuilder::LevelFile& level);
};
