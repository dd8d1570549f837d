#pragma once
// Keeps the mini-map camera exactly over its target: at start and every frame, after the physics
// steps, so that it shows where the target is drawn. The camera keeps its own depth.
//
// It also keeps the map readable at any window shape: its viewport stays a square of
// `sideUnits` HUD reference units in the top-right corner (the HUD canvas scales by the smaller of
// width / 1920 and height / 1080), and it puts markers that only it draws (layer `markerLayer`,
// which the main camera leaves out) on the target (the player: always the map's centre) and on
// the shop, the buildings and the link points, so a player sees where they are and where to go.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}

class MiniMapCamera : public engine::Component {
  public:
    /// The followed object (editor).
    engine::Ref<engine::SceneObject> followTarget;

    /// The layer of the markers: drawn by the mini-map only (editor).
    int markerLayer = 13;
    /// The map's side and its distance from the right and the top edge, in HUD reference units.
    float sideUnits = 302, rightUnits = 38, topUnits = 22;

    /// Puts the camera on the target now (nothing without one).
    void Follow();
    /// Sets the viewport for the screen the camera draws on.
    void FitViewport();
    /// Adds the markers (once): the target's, and one on each shop, building and link point.
    void PlaceMarkers();

  protected:
    void FirstFrame() override;
    void LateTick(float dt) override;

  private:
    void AddMarker(engine::SceneObject& on, const std::string& icon, float size);
    void KeepMarkersInView();

    struct Marker {
        engine::Ref<engine::SceneObject> marker;
        float half;  ///< half its side, world units
    };
    /// The places' markers (not the target's, which is always the map's centre).
    std::vector<Marker> markers_;
    bool markersPlaced_ = false;
};
