#include "world/WorldPlayer.h"

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "framework/GameLookup.h"
#include "world/PlayerWhereabouts.h"

engine::SceneObject* WorldPlayer(const engine::Scene& scene) {
    if (GameLookup::Running())
        if (engine::SceneObject* player = Game().Manager<PlayerWhereabouts>().PlayerObject()) return player;
    // A hierarchy stamp is never the same in two scenes, so one remembered search serves them all.
    thread_local uint64_t searchedAt = 0;
    thread_local engine::Ref<engine::SceneObject> found;
    const uint64_t stamp = scene.HierarchyStamp();
    if (stamp != searchedAt) {
        found.Reset(scene.Find("Player"));
        searchedAt = stamp;
    }
    return found.Get();
}
