#pragma once
// The sign at the way onto a closed island: it shows the gold still owed and takes the player's
// deliveries; paid in full, it opens the island. Its collider's object is tagged
// "IslandLinkPoint" for the player's trigger.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TileMap.h"
#include "engine/render/WorldText.h"
#include "engine/rx/Subscription.h"

class MapServices;
class UserDataServices;
class LanguageServices;
class MapManager;

class IslandLinkPoint : public engine::Component {
  public:
    /// Language key of the caption.
    static constexpr const char* kCaptionKey = "10013";

    /// Fetches its services; starts from the saved remainder when one above 0 is stored; fills
    /// both labels, the caption again on every language switch.
    void Init();
    /// Takes up to `value` gold toward the unlock; returns how much it took. Paid in full, the
    /// island opens.
    int OnDelivery(int value);

    // Editor values.
    int mapID = 0;
    int cost = 0;
    engine::Ref<engine::Collider> pointCollider;
    engine::Ref<engine::SpriteRenderer> iconSprite;
    engine::Ref<engine::WorldText> costTMP;
    engine::Ref<engine::WorldText> desTMP;
    /// Inactive particle effects thrown once when the island opens.
    engine::Ref<engine::SceneObject> celebration;

    /// The blocking cells inside the collider's box, gathered at start (for reference).
    std::vector<engine::CellPos> tileInBoundsPoints;

    MapServices* mapServices = nullptr;
    UserDataServices* userDataServices = nullptr;
    LanguageServices* languageServices = nullptr;
    engine::Ref<MapManager> mapManager;

    /// The price label holds this many characters ("x100") at its layout size; longer prices
    /// ("x1303", up to "x99999") are drawn smaller so they stay on the sign's plate.
    static constexpr int kCostFitChars = 4;

  protected:
    void Destroyed() override { languageDB.Dispose(); }

  private:
    void ShowCost();
    /// Moves the celebration beside the point (which hides as the island opens) and plays it.
    void Celebrate();
    void ShowCaption();
    float costFontSize_ = 0;  // the label's layout size, taken at the first price shown
    engine::rx::Subscription languageDB;
};
