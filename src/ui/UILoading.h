#pragma once
// The loading screen: the title and the caption in the game's language over a bar that fills with the
// start-up progress; it hides itself when start-up has ended. Its layout is content/ui/UILoading.json, on a
// canvas of its own drawn over every window.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/Subscription.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class GameLookup;

class UILoading : public engine::Component {
  public:
    /// Keeps the game's lookup, sets the caption and starts the per-frame refresh.
    void Init(GameLookup& game);

    /// The bar: a filled image whose fill amount is the progress (0 to 1).
    engine::Ref<engine::Image> sliderImage;
    /// The caption.
    engine::Ref<engine::Text> loadingText;
    /// The game's name in the game's language (a label and its shadow).
    std::vector<engine::Ref<engine::Text>> titleTexts;

  protected:
    void Destroyed() override { refreshDB_.Dispose(); }

  private:
    void Refresh();
    GameLookup* game_ = nullptr;
    engine::rx::Subscription refreshDB_;
};
