/*
 * Keeps the price sign of a closed island: `Init` picks the price still owed, each delivery lowers
 * `cost`, and the delivery that brings it to 0 or below plays the effect, unlocks the map and
 * sends an event. The price label follows `cost`; the caption follows the current language.
 */
#include "world/IslandLinkPoint.h"

#include <algorithm>
#include <string>

#include "ads/SDKManager.h"
#include "audio/SoundCue.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleEmitter.h"
#include "framework/GameLookup.h"
#include "save/UserDataServices.h"
#include "tables/LanguageServices.h"
#include "world/MapManager.h"
#include "world/services/MapServices.h"

void IslandLinkPoint::Init() {
    mapServices = &Game().Service<MapServices>();
    userDataServices = &Game().Service<UserDataServices>();
    languageServices = &Game().Service<LanguageServices>();
    mapManager.Reset(&Game().Manager<MapManager>());
    // A remainder above 0 is a partial payment; anything else leaves the full price of the scene.
    if (userDataServices) {
        const int saved = userDataServices->GetMapUnlockCost(mapID);
        if (saved > 0) cost = saved;
    }
    ShowCost();
    ShowCaption();
    // Dropping the old subscription first keeps a repeated `Init` from leaving two caption
    // handlers.
    languageDB.Dispose();
    if (languageServices)
        languageDB =
            languageServices->SubLanguageOnChanged().Subscribe([this](const Language&) { ShowCaption(); });
}

void IslandLinkPoint::ShowCaption() {
    if (engine::WorldText* text = desTMP.Get())
        text->text = languageServices ? languageServices->GetLanguage(kCaptionKey) : std::string();
}

int IslandLinkPoint::OnDelivery(int value) {
    if (cost <= 0) return 0;
    const int old = cost;
    cost = old - value;
    if (cost <= 0) {
        // Runs before `UnlockMap`, so the effect has left this object before opening the island
        // hides it.
        Celebrate();
        if (mapServices) mapServices->UnlockMap(mapID);
        SoundCue::Play(SoundCue::kUnlock);
        Game().Adverts().GAEvent("UnlockMap_" + std::to_string(mapID));
    }
    ShowCost();
    // With 30 owed and 50 offered this returns 30, the part that was still due.
    return std::min(old, value);
}

void IslandLinkPoint::ShowCost() {
    engine::WorldText* text = costTMP.Get();
    if (!text) return;
    // Taken once, before any shrinking; measuring later would shrink an already shrunk size.
    if (costFontSize_ <= 0) costFontSize_ = text->fontSize;
    text->text = "x" + std::to_string(cost);
    const int chars = static_cast<int>(text->text.size());
    // "x1303" has 5 characters, so a layout size of 10 becomes 10 * 4 / 5 = 8.
    text->fontSize =
        chars > kCostFitChars ? costFontSize_ * kCostFitChars / static_cast<float>(chars) : costFontSize_;
}

void IslandLinkPoint::Celebrate() {
    engine::SceneObject* effect = celebration.Get();
    if (!effect) return;
    effect->SetParent(Owner().Parent(), true);
    effect->SetActive(true);
    engine::PlayParticles(*effect);
}
