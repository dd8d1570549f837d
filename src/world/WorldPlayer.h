#pragma once
// The player's object as the world's parts see it: a tree's crown fade, a drop's landing and the
// map's collect-all all ask here. While a game runs that is PlayerManager's player; a scene
// without one (a test world, a benchmark) names its player by the object "Player", which is
// searched for again only after the scene's tree changed, however many ask in between (every oak
// of a large world asks every frame).
namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

engine::SceneObject* WorldPlayer(const engine::Scene& scene);
