#pragma once
// The screen objects the game scene holds from the start, built in code as the scene file would
// hold them: the main canvas with its scaler, the three window roots and the loading mask (handed
// to the window manager as its editor references), and the loading screen from its layout.
#include "framework/GameEnvironment.h"

namespace engine {
class AssetStore;
class PictureCache;
class Scene;
class SceneObject;
}  // namespace engine

class UIManager;
class UILoading;

class GameCanvas {
  public:
    /// Reference resolution of every window layout.
    static constexpr float kReferenceWidth = 1920, kReferenceHeight = 1080;
    /// Drawing order of the canvases: the windows, then the loading screen over them.
    static constexpr int kMainCanvasOrder = 0, kLoadingCanvasOrder = 100;

    /// Makes "MainCanvas" (Canvas, CanvasScaler matching the height, a full rectangle) with the
    /// children "BaseRoot", "PropRoot", "GuideRoot" and "LoadingMask" (an image that catches
    /// nothing until the manager switches it, with its label child "Text"), and sets the
    /// manager's references to them.
    static engine::SceneObject& Build(engine::Scene& scene, UIManager& manager);

    /// Builds the loading screen from the "UILoading" layout through env.templates; without a
    /// template loader, or when the layout cannot be read or has no UILoading, a bare loading
    /// screen (no widgets) stands in, so start-up never depends on it.
    static UILoading& BuildLoadingScreen(engine::Scene& scene, const GameEnvironment& env);

    /// Starts rasterising the pictures that fill the whole loading screen (its backdrop) for a
    /// screen of `width` x `height` pixels, while the rest of the start-up runs, so the first
    /// frame does not wait for them.
    static void PrefetchLoadingScreen(engine::PictureCache& pictures, engine::AssetStore& assets, int width,
                                      int height);
};
