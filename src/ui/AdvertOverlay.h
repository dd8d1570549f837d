#pragma once
// What the desktop advert provider shows while an advert plays: a full-screen picture of the
// game's badge with a countdown and a close button, over every window, catching every touch so
// nothing underneath can be pressed. Its state is the provider's: it shows exactly while the
// provider shows an advert, and its close button ends the advert early (no reward; a toast says
// why). Built once by the scene set-up when the adverts are the desktop ones.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Scene;
class SceneObject;
class Text;
}  // namespace engine

struct GameEnvironment;
class LocalAdvertProvider;

class AdvertOverlay : public engine::Component {
  public:
    /// Drawn over the windows and under the loading screen.
    static constexpr int kCanvasOrder = 90;
    static constexpr const char* kCountdownKey = "20017";
    static constexpr const char* kClosedEarlyKey = "20013";

    /// Builds the overlay from its layout ("AdvertOverlay") for `provider`; nullptr (with the
    /// error logged) when the layout cannot be read.
    static AdvertOverlay* Build(engine::Scene& scene, const GameEnvironment& env,
                                LocalAdvertProvider& provider);

    /// The close button: ends the advert now; before the countdown is over the player is told
    /// that only a whole advert gives its reward.
    void CloseOnClick();

    LocalAdvertProvider* provider = nullptr;
    // Layout references.
    engine::Ref<engine::SceneObject> panel;
    engine::Ref<engine::Text> countdownText;
    engine::Ref<engine::Button> advertCloseButton;

  protected:
    void Tick(float dt) override;

  private:
    void Refresh();
    int shownSeconds_ = -1;
    bool wired_ = false;
};
