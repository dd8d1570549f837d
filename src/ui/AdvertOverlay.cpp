/*
 * Builds a full-screen advert panel from a layout and keeps it in step with the provider by
 * polling. Build attaches the provider and refreshes once; after that each Tick calls Refresh,
 * which connects the close button, switches the panel and rewrites the countdown. A tap runs
 * CloseOnClick, which closes the advert through the provider and refreshes at once. The provider
 * is held by plain pointer, so it must outlive the overlay.
 */
#include "ui/AdvertOverlay.h"

#include <cmath>
#include <string>

#include "ads/LocalAdvertProvider.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TemplateLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "framework/GameEnvironment.h"
#include "framework/GameLookup.h"
#include "tables/LanguageServices.h"
#include "tables/TextFormat.h"
#include "ui/base/UIManager.h"

AdvertOverlay* AdvertOverlay::Build(engine::Scene& scene, const GameEnvironment& env,
                                    LocalAdvertProvider& provider) {
    if (!env.templates || !env.assets) return nullptr;
    engine::JsonAsset layout = env.assets->ReadJsonNow("AdvertOverlay");  // logs a failure itself
    if (!layout.ok) return nullptr;
    engine::SceneObject* root =
        env.templates->Build(scene, layout.json, nullptr, "AdvertOverlay (" + layout.path + ")");
    AdvertOverlay* overlay = root ? root->GetComponent<AdvertOverlay>() : nullptr;
    if (!overlay) {
        engine::Log::Error("content error in AdvertOverlay (" + layout.path +
                           "): no AdvertOverlay on the root");
        return nullptr;
    }
    if (engine::Canvas* canvas = root->GetComponent<engine::Canvas>()) canvas->sortingOrder = kCanvasOrder;
    overlay->provider = &provider;
    overlay->Refresh();
    return overlay;
}

void AdvertOverlay::Tick(float) {
    Refresh();
}

void AdvertOverlay::Refresh() {
    // Tried on each refresh until the button reference resolves; the flag then prevents a second
    // listener, which would run CloseOnClick twice per tap.
    if (!wired_) {
        if (engine::Button* b = advertCloseButton.Get()) {
            engine::Ref<AdvertOverlay> self(this);
            b->onClick.AddListener([self] {
                if (AdvertOverlay* o = self.Get()) o->CloseOnClick();
            });
            wired_ = true;
        }
    }
    const bool showing = provider && provider->IsShowing();
    engine::SceneObject* p = panel.Get();
    if (p && p->ActiveSelf() != showing) p->SetActive(showing);
    if (!showing) {
        // Forgetting the number makes the next advert write its label even if it starts on the
        // same second.
        shownSeconds_ = -1;
        return;
    }
    // Rounded up: 4.2 seconds left shows 5, and 0 appears only when nothing is left.
    const int seconds = static_cast<int>(std::ceil(provider->CountdownRemaining()));
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    if (engine::Text* label = countdownText.Get()) {
        const std::string format = Game().Service<LanguageServices>().GetLanguage(kCountdownKey);
        label->text = FormatPlaceholders(format, {std::to_string(seconds)});
    }
}

void AdvertOverlay::CloseOnClick() {
    if (!provider || !provider->IsShowing()) return;
    // Read before Close, because afterwards the provider no longer has this advert's countdown to
    // judge by.
    const bool early = provider->CountdownRemaining() > 0 && provider->ShowingRewarded();
    provider->Close();
    Refresh();
    if (!early) return;
    Game().Manager<UIManager>().ShowNAG(Game().Service<LanguageServices>().GetLanguage(kClosedEarlyKey));
}
