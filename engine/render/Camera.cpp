/*
 * Converts between world units and screen pixels for an orthographic view, and finds the scene's
 * main camera. The conversions take their scale from PixelsPerUnit, which depends on the
 * viewport's height alone, so both axes share it and a wider screen shows more of the world.
 */
#include "engine/render/Camera.h"

#include <cstdint>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"

namespace engine {

float Camera::PixelsPerUnit(Vec2 screen) const {
    const float h = screen.y * viewport[3];
    // Size 5 with a full viewport on 1280 x 720 gives 720 / 10 = 72; a size of about zero or less
    // gives 1 instead of a division by zero.
    return orthographicSize > 1e-6f ? h / (2 * orthographicSize) : 1.f;
}

Vec2 Camera::ViewSize(Vec2 screen) const {
    const float ppu = PixelsPerUnit(screen);
    return {screen.x * viewport[2] / ppu, screen.y * viewport[3] / ppu};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world, Vec2 screen) const {
    const float ppu = PixelsPerUnit(screen);
    const Vec3 c = transform().Position();
    const float vx = screen.x * viewport[0], vy = screen.y * viewport[1];
    const float vw = screen.x * viewport[2], vh = screen.y * viewport[3];
    // At that scale a camera at x = 2 puts world x = 3 at 640 + 72 = 712.
    return {vx + vw * 0.5f + (world.x - c.x) * ppu, vy + vh * 0.5f + (world.y - c.y) * ppu};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 p, Vec2 screen) const {
    const float ppu = PixelsPerUnit(screen);
    const Vec3 c = transform().Position();
    const float vx = screen.x * viewport[0], vy = screen.y * viewport[1];
    const float vw = screen.x * viewport[2], vh = screen.y * viewport[3];
    return {c.x + (p.x - vx - vw * 0.5f) / ppu, c.y + (p.y - vy - vh * 0.5f) / ppu, 0};
}

Vec2 Camera::ScreenSize() const {
    if (const Screen* s = GetScene().GetModule<Screen>())
        return {static_cast<float>(s->width), static_cast<float>(s->height)};
    return {1280, 720};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    return WorldToScreenPoint(world, ScreenSize());
}
Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
    return ScreenToWorldPoint(screen, ScreenSize());
}

Camera* Camera::Main(const Scene& scene) {
    // Asked every frame: the tree is walked for the cameras again only once it changed. A
    // hierarchy stamp is never the same in two scenes, so one kept list serves them all.
    thread_local uint64_t foundAt = 0;
    thread_local std::vector<Camera*> found;
    if (scene.HierarchyStamp() != foundAt) {
        found = scene.FindComponents<Camera>();
        foundAt = scene.HierarchyStamp();
    }
    Camera* first = nullptr;
    for (Camera* c : found) {
        // Enabled state and tag are read on each call, not kept with the list. The first enabled
        // camera with the tag wins, wherever it stands in the list.
        if (!c->Enabled()) continue;
        if (c->Owner().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

}  // namespace engine
