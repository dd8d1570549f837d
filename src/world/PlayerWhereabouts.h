#pragma once
// Where the player is, as the world needs it for the drops it sends to the player: PlayerManager
// implements it, and the world looks it up by that manager's name
// (`Game().Manager<PlayerWhereabouts>()`) without including the player. PlayerManager.h checks,
// when compiled, that the name below is still its own.
#include <string_view>

namespace engine {
class SceneObject;
}

class PlayerWhereabouts {
  public:
    static constexpr std::string_view kClassName = "PlayerManager";
    virtual ~PlayerWhereabouts() = default;
    /// The player's object; none while the scene has no player.
    virtual engine::SceneObject* PlayerObject() const = 0;
};
