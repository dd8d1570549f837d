#pragma once
// The loading screen: a caption in the game's language and a bar that fills with the progress.
#include "engine/core/Component.h"
#include "engine/rx/Subscription.h"
#include <string>

class GameLanuncher;

class UILoading : public engine::Component {
public:
    /// Keeps the launcher, sets the caption and starts the per-frame refresh.
    void Init(GameLanuncher& launcher);

    /// The bar's fill amount, 0 to 1, and the caption (mirrored into the widgets when present).
    float fillAmount = 0;
    std::string caption;

private:
    void Refresh();
    GameLanuncher* launcher_ = nullptr;
    engine::rx::Subscription refreshDB_;
};
