#pragma once
// A scene with a physics world, object makers and a component that logs the contacts its object
// is told about, for the physics tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TilemapCollider2D.h"
#include "engine/render/TileMap.h"

namespace engine::testing {

using Lines = std::vector<std::string>;

/// Logs "<own object> began <other object>" / "... ended ...".
struct ContactLog : Component {
    Lines* log;
    explicit ContactLog(Lines* l) : log(l) {}
    void ContactBegan(Collider& other) override {
        log->push_back(Owner().Name() + " began " + other.Owner().Name());
    }
    void ContactEnded(Collider& other) override {
        log->push_back(Owner().Name() + " ended " + other.Owner().Name());
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    Scene scene;
    PhysicsWorld world{scene};
    Lines log;

    SceneObject& Object(const std::string& name, Vec2 at, int layer = 0) {
        SceneObject& o = scene.CreateObject(name);
        o.SetLayer(layer);
        o.transform().SetPosition(Vec3(at));
        return o;
    }
    CircleCollider2D& Circle(SceneObject& o, float radius, bool trigger = false) {
        auto& c = o.AddComponent<CircleCollider2D>();
        c.radius = radius;
        c.isTrigger = trigger;
        return c;
    }
    BoxCollider2D& Box(SceneObject& o, Vec2 size, bool trigger = false) {
        auto& c = o.AddComponent<BoxCollider2D>();
        c.size = size;
        c.isTrigger = trigger;
        return c;
    }
    Rigidbody2D& Body(SceneObject& o, BodyType type = BodyType::Dynamic) {
        auto& rb = o.AddComponent<Rigidbody2D>();
        rb.bodyType = type;
        rb.SetBodyType(type);
        return rb;
    }
    /// A dynamic body with a trigger circle and a contact log: the player's set-up.
    SceneObject& Walker(const std::string& name, Vec2 at, float radius = 0.4f) {
        SceneObject& o = Object(name, at);
        Body(o);
        Circle(o, radius, true);
        o.AddComponent<ContactLog>(&log);
        return o;
    }
    /// A static trigger box with a contact log.
    SceneObject& Pad(const std::string& name, Vec2 at, int layer = 0) {
        SceneObject& o = Object(name, at, layer);
        Box(o, {1, 1}, true);
        o.AddComponent<ContactLog>(&log);
        return o;
    }
    /// A tile map with a collider; `cells` are filled.
    TilemapCollider2D& Tiles(const std::string& name, const std::vector<CellPos>& cells, int layer = 0) {
        SceneObject& o = Object(name, {0, 0}, layer);
        TileMap& map = o.AddComponent<TileMap>();
        for (CellPos c : cells) map.SetTile(c, "Block");
        return o.AddComponent<TilemapCollider2D>();
    }
    /// Frames of exactly one fixed step each.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(Time::kFixedStep);
    }
    void Teleport(SceneObject& o, Vec2 at) { o.transform().SetPosition(Vec3(at)); }
    Lines TakeLog() {
        Lines out = std::move(log);
        log.clear();
        return out;
    }
};

}  // namespace engine::testing
