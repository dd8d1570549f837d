/*
 * Each LateTick moves the mini-map camera onto its target, refits the square viewport and then
 * clamps the place markers, a step that needs the centre and viewport just set. The markers are
 * made once, in the first frame, as children of objects picked by name, so an object created later
 * gets none. Clamping starts from the parent's position each time, so a marker returns to its
 * place when that comes back into view.
 */
#include "player/MiniMapCamera.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace {

constexpr const char* kMarkerName = "MiniMapMarker";
constexpr int kMarkerOrder = 30000;  // above everything the map shows

bool StartsWith(const std::string& s, const char* prefix) {
    // Searching backwards from index 0 can match only at the start, so the rest of the string is
    // not scanned.
    return s.rfind(prefix, 0) == 0;
}

}  // namespace

void MiniMapCamera::FirstFrame() {
    Follow();
    FitViewport();
    PlaceMarkers();
}

void MiniMapCamera::LateTick(float) {
    Follow();
    FitViewport();
    KeepMarkersInView();
}

void MiniMapCamera::KeepMarkersInView() {
    const engine::Camera* camera = Owner().GetComponent<engine::Camera>();
    if (!camera) return;
    const engine::Vec2 screen = camera->ScreenSize();
    const float tall = camera->viewport[3] * screen.y;
    if (tall <= 0) return;
    const float halfH = camera->orthographicSize;
    // The view's width follows the viewport's shape in pixels; for the square that FitViewport
    // sets, halfW equals halfH.
    const float halfW = halfH * camera->viewport[2] * screen.x / tall;
    const engine::Vec3 centre = transform().Position();
    // A place beyond the map's edge keeps its whole marker inside it, on the side toward the
    // place, instead of half a marker cut by the edge.
    for (const Marker& m : markers_) {
        engine::SceneObject* marker = m.marker.Get();
        engine::SceneObject* place = marker ? marker->Parent() : nullptr;
        if (!place) continue;
        const engine::Vec3 at = place->transform().Position();
        // How far a marker's centre may lie from the map's: with halfW 10 and half 2 it is 8, so a
        // place 15 units to the right is marked at 8. The floor of 0 keeps std::clamp's lower
        // bound from passing its upper one on a very small view.
        const float reachX = std::max(halfW - m.half, 0.f), reachY = std::max(halfH - m.half, 0.f);
        marker->transform().SetPosition({std::clamp(at.x, centre.x - reachX, centre.x + reachX),
                                         std::clamp(at.y, centre.y - reachY, centre.y + reachY), at.z});
    }
}

void MiniMapCamera::Follow() {
    engine::SceneObject* target = followTarget.Get();
    if (!target) return;
    const engine::Vec3 at = target->transform().Position();
    engine::Transform& t = transform();
    t.SetPosition({at.x, at.y, t.Position().z});
}

void MiniMapCamera::FitViewport() {
    engine::Camera* camera = Owner().GetComponent<engine::Camera>();
    if (!camera) return;
    const engine::Vec2 screen = camera->ScreenSize();
    if (screen.x <= 0 || screen.y <= 0) return;
    // On a 1920 x 1440 screen s is min(1, 1.33) = 1, so the side is 302 pixels and the viewport is
    // about (0.823, 0.775, 0.157, 0.210): unequal fractions, but a square in pixels.
    const float s = std::min(screen.x / 1920.f, screen.y / 1080.f);
    const float side = sideUnits * s;
    camera->viewport[0] = (screen.x - (rightUnits + sideUnits) * s) / screen.x;
    camera->viewport[1] = (screen.y - (topUnits + sideUnits) * s) / screen.y;
    camera->viewport[2] = side / screen.x;
    camera->viewport[3] = side / screen.y;
}

void MiniMapCamera::PlaceMarkers() {
    if (markersPlaced_) return;
    markersPlaced_ = true;
    if (engine::Camera* camera = Owner().GetComponent<engine::Camera>())
        camera->cullingMask |= 1u << markerLayer;
    // If the mini-map camera is itself the main one it is left out here, or it would lose the
    // layer bit it has just been given.
    if (engine::Camera* main = engine::Camera::Main(GetScene());
        main && main != Owner().GetComponent<engine::Camera>())
        main->cullingMask &= ~(1u << markerLayer);
    // Places are collected first and marked afterwards, because AddMarker adds children and would
    // change the tree during the walk.
    std::vector<std::pair<engine::SceneObject*, const char*>> places;
    for (auto& root : GetScene().Roots())
        root->VisitSubtree(true, [&](const engine::SceneObject& o) {
            const std::string& n = o.Name();
            const char* icon = n == "Shop"                         ? "ui/Icon_Coin"
                               : StartsWith(n, "Building_")        ? "ui/Icon_Harvest"
                               : StartsWith(n, "IslandLinkPoint_") ? "ui/Icon_Gold"
                                                                   : nullptr;
            if (icon) places.emplace_back(const_cast<engine::SceneObject*>(&o), icon);
            return true;
        });
    for (auto& [o, icon] : places) {
        // The 2 stored below is half of this 4; change both together, or markers will be cut by
        // the edge or stop short of it.
        AddMarker(*o, icon, 4.f);
        if (engine::SceneObject* marker = o->Find(kMarkerName))
            markers_.push_back({engine::Ref<engine::SceneObject>(marker), 2.f});
    }
    if (engine::SceneObject* target = followTarget.Get()) AddMarker(*target, "ui/MiniMap_Player", 3.2f);
}

void MiniMapCamera::AddMarker(engine::SceneObject& on, const std::string& icon, float size) {
    // An object that already carries a marker is left as it is, so none gets a second one.
    for (auto& child : on.Children())
        if (child->Name() == kMarkerName) return;
    engine::SceneObject& marker = on.CreateChild(kMarkerName);
    marker.SetLayer(markerLayer);
    auto& plate = marker.AddComponent<engine::SpriteRenderer>();
    plate.sprite = icon == "ui/MiniMap_Player" ? engine::Sprite(icon) : engine::Sprite("ui/MiniMap_Pin");
    plate.size = {size, size};
    plate.sortingOrder = kMarkerOrder;
    if (icon == "ui/MiniMap_Player") return;
    engine::SceneObject& glyph = marker.CreateChild("Icon");
    glyph.SetLayer(markerLayer);
    auto& picture = glyph.AddComponent<engine::SpriteRenderer>();
    picture.sprite = engine::Sprite(icon);
    picture.size = {size * 0.62f, size * 0.62f};
    // One above its plate, so the pin cannot cover the glyph.
    picture.sortingOrder = kMarkerOrder + 1;
}
