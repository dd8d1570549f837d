#pragma once
// Puts the game's scene together: the ten managers, the advert front, the loading screen and, last,
// the launcher, which starts everything.
#include "framework/GameEnvironment.h"

namespace engine {
class Scene;
}
class GameLanuncher;

class GameScene {
  public:
    /// Builds the scene objects in `scene` and returns the launcher.
    static GameLanuncher& Build(engine::Scene& scene, const GameEnvironment& env);
};
