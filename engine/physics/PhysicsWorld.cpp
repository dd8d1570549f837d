#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TilemapCollider2D.h"

namespace engine {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.f;
constexpr float kRadToDeg = 180.f / 3.14159265358979f;
// Box2D needs shapes of some size: a collider scaled to nothing (a pop-in tween) stays a speck.
constexpr float kMinExtent = 0.005f;
// Rays longer than this are cut here (an infinite ray cannot be swept).
constexpr float kLongestRay = 100000.f;
// Rays up to this long are answered by one query of their box rather than a walk along them.
constexpr float kShortRay = 4;
// A delivery that keeps producing contacts (handlers that toggle objects forever) stops after this
// many and carries the rest over to the next delivery, so the frame always ends.
constexpr size_t kMaxEventsPerDelivery = 100000;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// The longest edge of a tile collider's outline, in cells.
constexpr int kLongestEdgeCells = 8;

b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 FromB2(b2Vec2 v) {
    return {v.x, v.y};
}

Collider* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

uint64_t PairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}

b2BodyType ToB2(BodyType t) {
    switch (t) {
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

struct Pose {
    Vec2 position;
    float angle = 0;  // radians
};

Pose WorldPose(const SceneObject& o) {
    const Transform& t = o.transform();
    return {t.Position2D(), t.Rotation() * kDegToRad};
}

/// Where the collider's object sits in the frame of the body object (its own object when the
/// collider is on the body's object or has a body of its own).
ShapeFrame BodyFrame(const Collider& c, const SceneObject& bodyObject) {
    const Transform& t = c.Owner().transform();
    const Vec3 s = t.LossyScale();
    ShapeFrame f;
    f.scale = {s.x, s.y};
    if (&bodyObject == &c.Owner()) return f;
    const Pose mine = WorldPose(c.Owner());
    const Pose body = WorldPose(bodyObject);
    const Vec2 d = mine.position - body.position;
    const float cs = std::cos(-body.angle), sn = std::sin(-body.angle);
    f.position = {d.x * cs - d.y * sn, d.x * sn + d.y * cs};
    f.angle = mine.angle - body.angle;
    return f;
}

void SetShape(b2PolygonShape& p, const ColliderShape& s) {
    p.SetAsBox(std::max(s.halfExtents.x, kMinExtent), std::max(s.halfExtents.y, kMinExtent), ToB2(s.center),
               s.angle);
}

void SetShape(b2CircleShape& c, const ColliderShape& s) {
    c.m_p = ToB2(s.center);
    c.m_radius = std::max(s.radius, kMinExtent);
}

/// The circle overlaps the fixture's shape (touching at one point does not count; a circle of
/// radius 0 counts when its centre is inside or on the shape).
bool CircleOverlaps(const b2Fixture& f, b2Vec2 center, float radius) {
    const b2Transform& xf = f.GetBody()->GetTransform();
    const b2Shape* shape = f.GetShape();
    if (shape->GetType() == b2Shape::e_circle) {
        const auto* c = static_cast<const b2CircleShape*>(shape);
        const float d = b2Distance(b2Mul(xf, c->m_p), center);
        return d < radius + c->m_radius || d <= c->m_radius;
    }
    if (shape->GetType() != b2Shape::e_polygon) return false;
    const auto* p = static_cast<const b2PolygonShape*>(shape);
    const b2Vec2 local = b2MulT(xf, center);
    float separation = -FLT_MAX;
    for (int i = 0; i < p->m_count; ++i)
        separation = std::max(separation, b2Dot(p->m_normals[i], local - p->m_vertices[i]));
    if (separation <= 0) return true;  // the centre is inside
    if (separation >= radius) return false;
    float best = FLT_MAX;
    for (int i = 0; i < p->m_count; ++i) {
        const b2Vec2 a = p->m_vertices[i], b = p->m_vertices[(i + 1) % p->m_count];
        const b2Vec2 ab = b - a;
        const float t = std::clamp(b2Dot(local - a, ab) / std::max(b2Dot(ab, ab), 1e-12f), 0.f, 1.f);
        best = std::min(best, b2Distance(local, a + t * ab));
    }
    return best < radius;
}

/// Loops around each group of filled cells, as cell-corner points, wound so that the cells lie on
/// the left of every edge: Box2D's one-sided chains then face away from the tiles. Cells that
/// touch only at a corner get separate loops.
std::vector<std::vector<CellPos>> TraceOutlines(const TileMap& map) {
    const CellBounds b = map.GetCellBounds();
    if (b.Empty()) return {};
    const int w = b.Width() + 2, h = b.Height() + 2;  // a ring of empty cells around the tiles
    std::vector<uint8_t> filled(static_cast<size_t>(w) * h);
    map.ForEachTile(
        [&](CellPos c, const std::string&) { filled[(c.x - b.xMin + 1) + (c.y - b.yMin + 1) * w] = 1; });
    auto at = [&](int gx, int gy) { return filled[gx + gy * w] != 0; };
    static constexpr int kDx[4] = {1, 0, -1, 0}, kDy[4] = {0, 1, 0, -1};  // right, up, left, down
    const int vw = w + 1;
    // Bit d of a corner: an outline edge leaves it in direction d.
    std::vector<uint8_t> edges(static_cast<size_t>(vw) * (h + 1));
    for (int gy = 1; gy < h - 1; ++gy)
        for (int gx = 1; gx < w - 1; ++gx) {
            if (!at(gx, gy)) continue;
            if (!at(gx, gy - 1)) edges[gx + gy * vw] |= 1;
            if (!at(gx + 1, gy)) edges[(gx + 1) + gy * vw] |= 2;
            if (!at(gx, gy + 1)) edges[(gx + 1) + (gy + 1) * vw] |= 4;
            if (!at(gx - 1, gy)) edges[gx + (gy + 1) * vw] |= 8;
        }
    const std::vector<uint8_t> all = edges;
    std::vector<std::vector<CellPos>> loops;
    std::vector<std::pair<int, int>> walk;  // corner, direction leaving it
    for (int v = 0; v < static_cast<int>(edges.size()); ++v) {
        while (edges[v]) {
            int dir = 0;
            while (!(edges[v] & (1 << dir))) ++dir;
            walk.clear();
            int cur = v;
            while (true) {
                edges[cur] &= ~(1 << dir);
                walk.push_back({cur, dir});
                cur += kDx[dir] + kDy[dir] * vw;
                // Left turn first: that pairs the edges at a corner where two tiles touch diagonally.
                int next = -1;
                for (int t : {(dir + 1) % 4, dir, (dir + 3) % 4})
                    if (all[cur] & (1 << t)) {
                        next = t;
                        break;
                    }
                if (next < 0 || !(edges[cur] & (1 << next))) break;  // back where the loop began
                dir = next;
            }
            std::vector<CellPos> corners;
            int straight = 0;
            for (size_t i = 0; i < walk.size(); ++i) {
                const int before = walk[(i + walk.size() - 1) % walk.size()].second;
                // A straight run needs no corner, but one every few cells keeps each edge's box
                // small: a coast's edge as long as the map would lie in the broad phase's boxes
                // beside everything along it, and every query there would look through them.
                if (walk[i].second == before && ++straight < kLongestEdgeCells) continue;
                straight = 0;
                corners.push_back({walk[i].first % vw - 1 + b.xMin, walk[i].first / vw - 1 + b.yMin});
            }
            if (corners.size() >= 3) loops.push_back(std::move(corners));
        }
    }
    return loops;
}

/// Box2D's layer filter, and no contacts between triggers and tile outlines.
struct LayerFilter : b2ContactFilter {
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        if ((a->GetType() == b2Shape::e_chain && b->IsSensor()) ||
            (b->GetType() == b2Shape::e_chain && a->IsSensor()))
            return false;
        return b2ContactFilter::ShouldCollide(a, b);
    }
};

struct ContactEvent {
    bool begin = false;
    Collider* a = nullptr;
    Collider* b = nullptr;
    uint64_t key = 0;
    // Keep both objects (and so their components) alive until the event is delivered, even when
    // one is destroyed in between; also the objects of the bodies that carry them, when those are
    // other objects (a trigger on a child of the character's body).
    std::shared_ptr<SceneObject> holdA, holdB, bodyA, bodyB;
};

std::shared_ptr<SceneObject> Hold(SceneObject& o) {
    return o.weak_from_this().lock();
}

}  // namespace

struct PhysicsWorld::Impl : b2ContactListener {
    PhysicsWorld* self = nullptr;
    b2World world{b2Vec2(0, 0)};
    std::array<LayerMask, kLayerCount> matrix{};
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider*> colliders;
    std::vector<Collider*> fresh;  // attached since the last full sync: their values may still change
    std::unordered_map<uint64_t, int> touching;  // collider pair -> fixture pairs touching now
    std::deque<ContactEvent> pending;
    std::unordered_set<uint64_t> delivered;  // pairs whose begin was delivered and end not yet
    uint32_t nextId = 1;
    // Objects that carry a body of the world (a Rigidbody2D, or a collider's own static body),
    // and how many: the queries look for those under the objects that moved.
    std::unordered_map<const SceneObject*, int> carriers;
    std::vector<SceneObject*> moved;  // scratch lists of SyncPositions
    std::vector<Rigidbody2D*> movedBodies;
    std::vector<Collider*> movedColliders;
    bool delivering = false;
    bool tearingDown = false;
    LayerFilter filter;

    Impl() {
        matrix.fill(kAllLayers);
        world.SetContactListener(this);
        world.SetContactFilter(&filter);
        // Bodies never sleep: a resting body would not notice a trigger placed onto it by code.
        world.SetAllowSleeping(false);
    }

    void BeginContact(b2Contact* c) override { Record(c, true); }
    void EndContact(b2Contact* c) override { Record(c, false); }

    void Record(b2Contact* contact, bool begin) {
        if (tearingDown) return;
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        if (!fa->IsSensor() && !fb->IsSensor()) return;  // solid collisions are not reported
        Collider* a = ColliderOf(fa);
        Collider* b = ColliderOf(fb);
        if (!a || !b || a == b) return;
        const uint64_t key = PairKey(a->id_, b->id_);
        if (begin) {
            if (touching[key]++ > 0) return;
        } else {
            auto it = touching.find(key);
            if (it == touching.end()) return;
            if (--it->second > 0) return;
            touching.erase(it);
        }
        if (a->id_ > b->id_) std::swap(a, b);  // the older collider hears first, whatever Box2D's order
        ContactEvent e{begin, a, b, key, Hold(a->Owner()), Hold(b->Owner()), nullptr, nullptr};
        if (a->rigidbody_ && &a->rigidbody_->Owner() != &a->Owner()) e.bodyA = Hold(a->rigidbody_->Owner());
        if (b->rigidbody_ && &b->rigidbody_->Owner() != &b->Owner()) e.bodyB = Hold(b->rigidbody_->Owner());
        if (!e.holdA || !e.holdB) {
            // An object in the middle of its teardown: nobody is left to tell.
            delivered.erase(key);
            return;
        }
        pending.push_back(std::move(e));
    }

    void Uncarry(const SceneObject& o) {
        auto it = carriers.find(&o);
        if (it != carriers.end() && --it->second == 0) carriers.erase(it);
    }

    /// The bodies and own-bodied colliders of the world on `o` and the active objects below it.
    void CollectCarried(const SceneObject& o) {
        if (carriers.count(&o))
            for (auto& component : o.Components()) {
                if (auto* rb = dynamic_cast<Rigidbody2D*>(component.get()); rb && rb->world_ == self)
                    movedBodies.push_back(rb);
                else if (auto* c = dynamic_cast<Collider*>(component.get());
                         c && c->world_ == self && c->ownBody_)
                    movedColliders.push_back(c);
            }
        for (auto& child : o.Children())
            if (child->ActiveSelf()) CollectCarried(*child);
    }

    b2Filter FilterFor(const Collider& c) const {
        const int layer = c.Owner().Layer();
        b2Filter f;
        f.categoryBits = static_cast<uint16_t>(LayerBit(layer));
        f.maskBits = static_cast<uint16_t>(matrix[layer] & c.layerMask);
        return f;
    }

    /// The query boxes of a solid tile collider make no contacts: its outline blocks.
    b2Filter BoxFilterFor(const TilemapCollider2D& c) const {
        b2Filter f = FilterFor(c);
        if (!c.isTrigger) f.maskBits = 0;
        return f;
    }

    /// Makes the outline loops of a solid tile collider again.
    void BuildOutline(TilemapCollider2D& c) {
        c.outlineDirty_ = false;
        for (b2Fixture* f : c.fixtures_) c.ownBody_->DestroyFixture(f);
        c.fixtures_.clear();
        TileMap* map = c.Map();
        if (c.isTrigger || !map || !c.ownBody_) return;
        const ShapeFrame frame = BodyFrame(c, c.Owner());
        const bool mirrored = frame.scale.x * frame.scale.y < 0;
        b2FixtureDef def;
        def.friction = 0;
        def.restitution = 0;
        def.filter = FilterFor(c);
        def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        std::vector<b2Vec2> points;
        for (const std::vector<CellPos>& loop : TraceOutlines(*map)) {
            points.clear();
            for (CellPos p : loop)
                points.push_back(ToB2(frame.Apply(Vec2{p.x + c.offset.x, p.y + c.offset.y})));
            if (mirrored) std::reverse(points.begin(), points.end());
            b2ChainShape chain;
            chain.CreateLoop(points.data(), static_cast<int32>(points.size()));
            def.shape = &chain;
            c.fixtures_.push_back(c.ownBody_->CreateFixture(&def));
        }
    }

    b2Fixture* MakeFixture(b2Body* body, const ColliderShape& s, Collider& c, const b2Filter& filter) {
        b2FixtureDef def;
        def.friction = 0;  // seen from above: nothing to rub against, so bodies slide along walls
        def.restitution = 0;
        def.density = 1;
        def.isSensor = c.isTrigger;
        def.filter = filter;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        if (s.kind == ColliderShape::Kind::Circle) {
            b2CircleShape shape;
            SetShape(shape, s);
            def.shape = &shape;
            return body->CreateFixture(&def);
        }
        b2PolygonShape shape;
        SetShape(shape, s);
        def.shape = &shape;
        return body->CreateFixture(&def);
    }

    /// Dynamic bodies weigh their `mass`, wherever their colliders are.
    static void ApplyMass(Rigidbody2D& rb) {
        b2Body* body = rb.body_;
        if (!body || body->GetType() != b2_dynamicBody) return;
        body->ResetMassData();
        b2MassData md;
        body->GetMassData(&md);
        const float want = rb.mass > 0 ? rb.mass : 1.f;
        const float scale = md.mass > 0 ? want / md.mass : 1.f;
        md.mass = want;
        md.I *= scale;
        body->SetMassData(&md);
    }

    static Collider::Built BuiltFrom(const Collider& c, const SceneObject& bodyObject) {
        const ShapeFrame f = BodyFrame(c, bodyObject);
        Collider::Built b;
        b.relPosition = f.position;
        b.relAngle = f.angle;
        b.scale = f.scale;
        b.offset = c.offset;
        b.params = c.ShapeParams();
        b.isTrigger = c.isTrigger;
        b.layer = c.Owner().Layer();
        b.layerMask = c.layerMask;
        b.parent = c.Owner().Parent();
        return b;
    }

    /// The body a collider belongs on: the nearest one in the world on its object or above.
    Rigidbody2D* NearestBody(const Collider& c) const {
        for (SceneObject* o = &c.Owner(); o; o = o->Parent())
            if (auto* r = o->GetComponent<Rigidbody2D>(); r && r->world_ == self) return r;
        return nullptr;
    }

    static const SceneObject& BodyObjectOf(const Collider& c) {
        return c.rigidbody_ ? c.rigidbody_->Owner() : c.Owner();
    }
    static b2Body* BodyOf(const Collider& c) { return c.rigidbody_ ? c.rigidbody_->body_ : c.ownBody_; }

    void BuildFixtures(Collider& c) {
        b2Body* body = BodyOf(c);
        const ShapeFrame frame = BodyFrame(c, BodyObjectOf(c));
        const b2Filter filter = FilterFor(c);
        if (TilemapCollider2D* tiles = c.tiles_) {
            TileMap* map = tiles->Map();
            if (!map) {
                Log::Error("TilemapCollider2D on '" + c.Owner().Name() + "' has no TileMap on its object");
                return;
            }
            // In cell order, so that a run builds the same world every time.
            std::vector<CellPos> cells;
            cells.reserve(map->TileCount());
            map->ForEachTile([&](CellPos p, const std::string&) { cells.push_back(p); });
            std::sort(cells.begin(), cells.end(),
                      [](CellPos a, CellPos b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
            tiles->cells_.reserve(cells.size());
            const b2Filter boxFilter = BoxFilterFor(*tiles);
            for (CellPos p : cells)
                tiles->cells_[TilemapCollider2D::Key(p)] =
                    MakeFixture(body, tiles->CellShape(frame, p), c, boxFilter);
            BuildOutline(*tiles);
            return;
        }
        std::vector<ColliderShape> shapes;
        c.MakeShapes(frame, shapes);
        for (const ColliderShape& s : shapes) c.fixtures_.push_back(MakeFixture(body, s, c, filter));
    }

    /// Removes the collider's fixtures (Box2D reports the ends of their contacts).
    void DestroyFixtures(Collider& c) {
        if (TilemapCollider2D* tiles = c.tiles_) tiles->cells_.clear();
        if (c.ownBody_) {
            world.DestroyBody(c.ownBody_);  // takes its fixtures along
            c.ownBody_ = nullptr;
        } else if (b2Body* body = BodyOf(c)) {
            for (b2Fixture* f : c.fixtures_) body->DestroyFixture(f);
        }
        c.fixtures_.clear();
    }

    /// Changes the shapes in place, so that contacts go on without an end and a new begin.
    void Reshape(Collider& c) {
        b2Body* body = BodyOf(c);
        std::vector<ColliderShape> shapes;
        c.MakeShapes(BodyFrame(c, BodyObjectOf(c)), shapes);
        const size_t n = std::min(shapes.size(), c.fixtures_.size());
        for (size_t i = 0; i < n; ++i) {
            b2Shape* shape = c.fixtures_[i]->GetShape();
            if (shape->GetType() == b2Shape::e_circle && shapes[i].kind == ColliderShape::Kind::Circle)
                SetShape(*static_cast<b2CircleShape*>(shape), shapes[i]);
            else if (shape->GetType() == b2Shape::e_polygon && shapes[i].kind == ColliderShape::Kind::Box)
                SetShape(*static_cast<b2PolygonShape*>(shape), shapes[i]);
        }
        // Setting the same transform refits the broad-phase boxes of the body's fixtures.
        body->SetTransform(body->GetPosition(), body->GetAngle());
        if (c.rigidbody_) ApplyMass(*c.rigidbody_);
    }

    /// Brings one collider to its object's pose and its editor values; true when it has to be
    /// made again (a trigger flag changed, or a tile collider's shape).
    bool CheckCollider(Collider& c) {
        if (c.ownBody_) {
            const Pose pose = WorldPose(c.Owner());
            if (pose.position != c.ownPosition_ || pose.angle != c.ownAngle_) {
                c.ownBody_->SetTransform(ToB2(pose.position), pose.angle);
                c.ownPosition_ = pose.position;
                c.ownAngle_ = pose.angle;
            }
        }
        if (TilemapCollider2D* tiles = c.tiles_; tiles && tiles->outlineDirty_) BuildOutline(*tiles);
        const Collider::Built now = BuiltFrom(c, BodyObjectOf(c));
        if (now == c.built_) return false;
        const Collider::Built was = c.built_;
        c.built_ = now;
        const bool shapeChanged = now.relPosition != was.relPosition || now.relAngle != was.relAngle ||
                                  now.scale != was.scale || now.offset != was.offset ||
                                  now.params != was.params;
        if (now.isTrigger != was.isTrigger || (shapeChanged && c.tiles_)) return true;
        if (now.parent != was.parent && c.UsesRigidbody() && NearestBody(c) != c.rigidbody_) return true;
        if (now.layer != was.layer || now.layerMask != was.layerMask) Refilter(c);
        if (shapeChanged) Reshape(c);
        return false;
    }

    void Refilter(Collider& c) {
        const b2Filter filter = FilterFor(c);
        if (TilemapCollider2D* tiles = c.tiles_) {
            const b2Filter boxFilter = BoxFilterFor(*tiles);
            for (auto& [key, f] : tiles->cells_) f->SetFilterData(boxFilter);
        }
        for (b2Fixture* f : c.fixtures_) f->SetFilterData(filter);
        // Pairs that may now meet are looked for at the start of the next step, as for a move.
        if (b2Body* body = BodyOf(c)) body->SetTransform(body->GetPosition(), body->GetAngle());
    }
};

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>()) {
    impl_->self = this;
    scene_.SetModule<PhysicsWorld>(this);
    scene_.AddSystem(this);
    scene_.ListMovedObjects(true);
    // Take in what is already active: bodies first, so that colliders land on them.
    for (Rigidbody2D* rb : scene_.FindComponents<Rigidbody2D>())
        if (rb->IsActiveAndEnabled()) Attach(*rb);
    for (Collider* c : scene_.FindComponents<Collider>())
        if (c->IsActiveAndEnabled()) Attach(*c);
}

PhysicsWorld::~PhysicsWorld() {
    impl_->tearingDown = true;
    for (Collider* c : impl_->colliders) {
        if (TilemapCollider2D* tiles = c->tiles_) tiles->cells_.clear();
        c->world_ = nullptr;
        c->rigidbody_ = nullptr;
        c->ownBody_ = nullptr;
        c->fixtures_.clear();
    }
    for (Rigidbody2D* rb : impl_->bodies) {
        if (rb->body_) rb->velocity_ = FromB2(rb->body_->GetLinearVelocity());
        rb->world_ = nullptr;
        rb->body_ = nullptr;
        rb->colliders_.clear();
    }
    impl_->pending.clear();
    scene_.ListMovedObjects(false);
    if (scene_.GetModule<PhysicsWorld>() == this) scene_.SetModule<PhysicsWorld>(nullptr);
    scene_.RemoveSystem(this);
}

// ---- layers -----------------------------------------------------------------------------------

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
    auto& m = impl_->matrix;
    if (collide) {
        m[a] |= LayerBit(b);
        m[b] |= LayerBit(a);
    } else {
        m[a] &= ~LayerBit(b);
        m[b] &= ~LayerBit(a);
    }
    for (Collider* c : impl_->colliders) {
        const int layer = c->Owner().Layer();
        if (layer == a || layer == b) impl_->Refilter(*c);
    }
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (impl_->matrix[a] & LayerBit(b)) != 0;
}

LayerMask PhysicsWorld::LayerCollisionMask(int layer) const {
    return layer >= 0 && layer < kLayerCount ? impl_->matrix[layer] : 0;
}

// ---- membership -------------------------------------------------------------------------------

void PhysicsWorld::Attach(Rigidbody2D& rb) {
    if (rb.world_ || !rb.IsActiveAndEnabled() || rb.Owner().IsDestroyed()) return;
    Impl& m = *impl_;
    const Pose pose = WorldPose(rb.Owner());
    b2BodyDef def;
    def.type = ToB2(rb.bodyType);
    def.position = ToB2(pose.position);
    def.angle = pose.angle;
    def.fixedRotation = rb.freezeRotation;
    def.linearDamping = rb.linearDamping;
    def.allowSleep = false;
    if (rb.bodyType != BodyType::Static) def.linearVelocity = ToB2(rb.velocity_);
    rb.body_ = m.world.CreateBody(&def);
    rb.world_ = this;
    rb.builtType_ = rb.bodyType;
    rb.transformPosition_ = rb.bodyPosition_ = pose.position;
    rb.transformAngle_ = rb.bodyAngle_ = pose.angle;
    rb.slot_ = m.bodies.size();
    m.bodies.push_back(&rb);
    ++m.carriers[&rb.Owner()];
    Impl::ApplyMass(rb);
    // Colliders of the subtree that are in the world on another body move onto this one when it
    // is now their nearest.
    for (Collider* c : rb.Owner().GetComponentsInChildren<Collider>(false)) {
        if (c->world_ != this || !c->UsesRigidbody() || c->rigidbody_ == &rb) continue;
        if (m.NearestBody(*c) == &rb) {
            Detach(*c);
            Attach(*c);
        }
    }
}

void PhysicsWorld::Detach(Rigidbody2D& rb, bool keepColliders) {
    if (rb.world_ != this) return;
    Impl& m = *impl_;
    rb.velocity_ = FromB2(rb.body_->GetLinearVelocity());
    const std::vector<Collider*> carried = rb.colliders_;
    for (Collider* c : carried) Detach(*c);
    m.world.DestroyBody(rb.body_);
    rb.body_ = nullptr;
    rb.world_ = nullptr;
    rb.colliders_.clear();
    rb.pendingMove_.reset();
    Rigidbody2D* last = m.bodies.back();
    m.bodies[rb.slot_] = last;
    last->slot_ = rb.slot_;
    m.bodies.pop_back();
    m.Uncarry(rb.Owner());
    if (!keepColliders) return;
    // Colliders that stay active find another body, or a static one of their own.
    for (Collider* c : carried)
        if (c->IsActiveAndEnabled() && !c->Owner().IsDestroyed()) Attach(*c);
}

void PhysicsWorld::Attach(Collider& c) {
    if (c.world_ || !c.IsActiveAndEnabled() || c.Owner().IsDestroyed()) return;
    Impl& m = *impl_;
    if (c.id_ == 0) c.id_ = m.nextId++;
    Rigidbody2D* rb = c.UsesRigidbody() ? m.NearestBody(c) : nullptr;
    c.world_ = this;
    c.rigidbody_ = rb;
    if (rb) {
        rb->colliders_.push_back(&c);
    } else {
        const Pose pose = WorldPose(c.Owner());
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToB2(pose.position);
        def.angle = pose.angle;
        c.ownBody_ = m.world.CreateBody(&def);
        c.ownPosition_ = pose.position;
        c.ownAngle_ = pose.angle;
        ++m.carriers[&c.Owner()];
    }
    c.built_ = Impl::BuiltFrom(c, Impl::BodyObjectOf(c));
    m.BuildFixtures(c);
    if (rb) Impl::ApplyMass(*rb);
    c.slot_ = m.colliders.size();
    m.colliders.push_back(&c);
    m.fresh.push_back(&c);
}

void PhysicsWorld::Detach(Collider& c) {
    if (c.world_ != this) return;
    Impl& m = *impl_;
    if (c.ownBody_) m.Uncarry(c.Owner());
    m.DestroyFixtures(c);
    if (Rigidbody2D* rb = c.rigidbody_) {
        std::erase(rb->colliders_, &c);
        Impl::ApplyMass(*rb);
    }
    c.rigidbody_ = nullptr;
    c.world_ = nullptr;
    std::erase(m.fresh, &c);
    Collider* last = m.colliders.back();
    m.colliders[c.slot_] = last;
    last->slot_ = c.slot_;
    m.colliders.pop_back();
}

void PhysicsWorld::SetTileBox(TilemapCollider2D& c, CellPos cell, bool present) {
    if (c.world_ != this || !c.ownBody_) return;
    const uint64_t key = TilemapCollider2D::Key(cell);
    auto it = c.cells_.find(key);
    if (present) {
        if (it != c.cells_.end()) return;
        const ShapeFrame frame = BodyFrame(c, c.Owner());
        c.cells_[key] = impl_->MakeFixture(c.ownBody_, c.CellShape(frame, cell), c, impl_->BoxFilterFor(c));
    } else if (it != c.cells_.end()) {
        c.ownBody_->DestroyFixture(it->second);  // ends the contacts of that box at once
        c.cells_.erase(it);
    } else {
        return;
    }
    // The outline follows before the next step or query, once for a batch of changes.
    if (!c.isTrigger) c.outlineDirty_ = true;
}

// ---- running ----------------------------------------------------------------------------------

void PhysicsWorld::SyncPositions() {
    // Queries run often (a ray per walking animal per frame), so they look only at where objects
    // stand, which is what code changes between steps; turns, scales and edited values of older
    // colliders wait for the step.
    // Only the bodies under objects moved since the last sync are read (a full world holds
    // thousands of bodies, and one query follows another a few moves later), in the world's order
    // of bodies, then of colliders, as a walk over all of them would meet them.
    Impl& m = *impl_;
    if (scene_.AnyMovedObjects()) {
        scene_.TakeMovedObjects(m.moved);
        m.movedBodies.clear();
        m.movedColliders.clear();
        for (SceneObject* o : m.moved)
            if (!o->IsDestroyed() && o->ActiveInHierarchy()) m.CollectCarried(*o);
        auto bySlot = [](const auto* a, const auto* b) { return a->slot_ < b->slot_; };
        std::sort(m.movedBodies.begin(), m.movedBodies.end(), bySlot);
        m.movedBodies.erase(std::unique(m.movedBodies.begin(), m.movedBodies.end()), m.movedBodies.end());
        std::sort(m.movedColliders.begin(), m.movedColliders.end(), bySlot);
        m.movedColliders.erase(std::unique(m.movedColliders.begin(), m.movedColliders.end()),
                               m.movedColliders.end());
        for (Rigidbody2D* rb : m.movedBodies) {
            const Vec2 p = rb->Owner().transform().Position2D();
            if (p == rb->transformPosition_) continue;
            rb->body_->SetTransform(ToB2(p), rb->body_->GetAngle());
            rb->transformPosition_ = rb->bodyPosition_ = p;
        }
        for (Collider* c : m.movedColliders) {
            const Vec2 p = c->Owner().transform().Position2D();
            if (p == c->ownPosition_) continue;
            c->ownBody_->SetTransform(ToB2(p), c->ownBody_->GetAngle());
            c->ownPosition_ = p;
        }
    }
    // A collider just added is usually given its size right after: those are checked in full.
    if (m.fresh.empty()) return;
    std::vector<Collider*> rebuild;
    for (Collider* c : m.fresh)
        if (m.CheckCollider(*c)) rebuild.push_back(c);
    for (Collider* c : rebuild) {
        Detach(*c);
        Attach(*c);
    }
}

void PhysicsWorld::SyncTransforms() {
    Impl& m = *impl_;
    scene_.TakeMovedObjects(m.moved);  // everything is read below
    for (Rigidbody2D* rb : m.bodies) {
        b2Body* body = rb->body_;
        const Pose pose = WorldPose(rb->Owner());
        if (pose.position != rb->transformPosition_ || pose.angle != rb->transformAngle_) {
            body->SetTransform(ToB2(pose.position), pose.angle);
            rb->transformPosition_ = rb->bodyPosition_ = pose.position;
            rb->transformAngle_ = rb->bodyAngle_ = pose.angle;
        }
        bool massChanged = false;
        if (rb->bodyType != rb->builtType_) {
            body->SetType(ToB2(rb->bodyType));
            rb->builtType_ = rb->bodyType;
            if (rb->bodyType == BodyType::Static) rb->pendingMove_.reset();
            massChanged = true;
        }
        if (rb->freezeRotation != body->IsFixedRotation()) {
            body->SetFixedRotation(rb->freezeRotation);
            massChanged = true;
        }
        if (body->GetType() == b2_dynamicBody && body->GetMass() != (rb->mass > 0 ? rb->mass : 1.f))
            massChanged = true;
        if (massChanged) Impl::ApplyMass(*rb);
        if (body->GetLinearDamping() != rb->linearDamping) body->SetLinearDamping(rb->linearDamping);
    }

    std::vector<Collider*> rebuild;
    for (Collider* c : m.colliders)
        if (m.CheckCollider(*c)) rebuild.push_back(c);
    for (Collider* c : rebuild) {
        Detach(*c);
        Attach(*c);
    }
    m.fresh.clear();
}

void PhysicsWorld::FixedStep(float h) {
    Impl& m = *impl_;
    DeliverContacts();
    SyncTransforms();
    if (h <= 0) return;

    // MovePosition: the velocity that reaches the target in this step, for this step only.
    struct Move {
        Rigidbody2D* rb;
        b2Vec2 kept;
    };
    std::vector<Move> moves;
    for (Rigidbody2D* rb : m.bodies) {
        if (!rb->pendingMove_) continue;
        b2Body* body = rb->body_;
        const b2Vec2 target = ToB2(*rb->pendingMove_);
        rb->pendingMove_.reset();
        if (body->GetType() == b2_staticBody) continue;
        moves.push_back({rb, body->GetLinearVelocity()});
        body->SetLinearVelocity((1.f / h) * (target - body->GetPosition()));
    }

    m.world.Step(h, kVelocityIterations, kPositionIterations);

    for (const Move& mv : moves)
        if (mv.rb->body_) mv.rb->body_->SetLinearVelocity(mv.kept);

    for (Rigidbody2D* rb : m.bodies) {
        b2Body* body = rb->body_;
        if (body->GetType() == b2_staticBody) continue;
        const Vec2 p = FromB2(body->GetPosition());
        const float a = body->GetAngle();
        const bool turned = !rb->freezeRotation && a != rb->bodyAngle_;
        if (p == rb->bodyPosition_ && !turned) continue;
        Transform& t = rb->Owner().transform();
        t.SetPosition({p.x, p.y, t.Position().z});
        if (turned) {
            const float parentDegrees = t.Rotation() - t.LocalRotation();
            t.SetLocalRotation(a * kRadToDeg - parentDegrees);
        }
        rb->bodyPosition_ = p;
        rb->bodyAngle_ = a;
        // What the transform reads back (it may differ in the last bit under a parent).
        const Pose now = WorldPose(rb->Owner());
        rb->transformPosition_ = now.position;
        rb->transformAngle_ = now.angle;
    }

    DeliverContacts();
}

void PhysicsWorld::FrameEnd(float) {
    DeliverContacts();
}

void PhysicsWorld::DeliverContacts() {
    Impl& m = *impl_;
    if (m.delivering) return;  // a handler's changes are picked up by the delivery under way
    m.delivering = true;
    auto deliver = [](SceneObject& to, Collider& other, bool begin) {
        if (to.IsDestroyed()) return;
        std::vector<Component*> comps;
        comps.reserve(to.Components().size());
        for (auto& c : to.Components()) comps.push_back(c.get());
        for (Component* c : comps) {
            if (to.IsDestroyed()) return;
            if (begin)
                ComponentHooks::ContactBegan(*c, other);
            else
                ComponentHooks::ContactEnded(*c, other);
        }
    };
    size_t count = 0;
    while (!m.pending.empty()) {
        if (++count > kMaxEventsPerDelivery) {
            Log::Error("Physics: contact handlers keep making contacts; the rest waits for the next step");
            break;
        }
        ContactEvent e = std::move(m.pending.front());
        m.pending.pop_front();
        if (e.begin) {
            // A side that left the world before delivery never began (and will not end).
            if (e.a->world_ != this || e.b->world_ != this) continue;
            if (!m.delivered.insert(e.key).second) continue;
        } else if (m.delivered.erase(e.key) == 0) {
            continue;
        }
        deliver(e.a->Owner(), *e.b, e.begin);
        if (e.bodyA) deliver(*e.bodyA, *e.b, e.begin);
        deliver(e.b->Owner(), *e.a, e.begin);
        if (e.bodyB) deliver(*e.bodyB, *e.a, e.begin);
    }
    m.delivering = false;
}

int PhysicsWorld::BodyCount() const {
    return impl_->world.GetBodyCount();
}
size_t PhysicsWorld::PendingContactCount() const {
    return impl_->pending.size();
}
size_t PhysicsWorld::TouchingPairCount() const {
    return impl_->delivered.size();
}

// ---- queries ----------------------------------------------------------------------------------

namespace {

/// Queries look at the shapes of colliders on the mask; tile outlines only block.
bool OnMask(const b2Fixture* f, LayerMask mask) {
    return (f->GetFilterData().categoryBits & mask) != 0 && f->GetType() != b2Shape::e_chain;
}

template <typename Fn>
struct AabbQuery : b2QueryCallback {
    Fn fn;
    explicit AabbQuery(Fn f) : fn(std::move(f)) {}
    bool ReportFixture(b2Fixture* f) override {
        fn(f);
        return true;
    }
};

template <typename Fn>
void QueryBox(const b2World& world, b2Vec2 lo, b2Vec2 hi, Fn fn) {
    AabbQuery<Fn> q(std::move(fn));
    b2AABB box;
    box.lowerBound = lo;
    box.upperBound = hi;
    world.QueryAABB(&q, box);
}

}  // namespace

std::vector<RaycastHit2D> PhysicsWorld::RayCastAll(Vec2 origin, Vec2 direction, float distance,
                                                   LayerMask layerMask) {
    const Vec2 dir = direction.Normalized();
    if ((dir.x == 0 && dir.y == 0) || !(distance >= 0)) return {};
    SyncPositions();
    const float length = std::min(distance, kLongestRay);
    std::unordered_map<Collider*, RaycastHit2D> nearest;
    const b2Vec2 p1 = ToB2(origin);
    if (length > 0 && length <= kShortRay) {
        // One look into the tree for the ray's box answers both below (a ray per walking animal
        // per frame): each shape there is tested as Box2D's ray cast tests the shapes its tree
        // walk meets, with the same input, so the hits are the same.
        b2RayCastInput input;
        input.p1 = p1;
        input.p2 = ToB2(origin + dir * length);
        input.maxFraction = 1;
        QueryBox(impl_->world, b2Min(input.p1, input.p2), b2Max(input.p1, input.p2), [&](b2Fixture* f) {
            Collider* c = ColliderOf(f);
            if (!c || !OnMask(f, layerMask)) return;
            if (f->TestPoint(p1)) {
                nearest[c] = RaycastHit2D{c, origin, -dir, 0, 0};
                return;
            }
            b2RayCastOutput out;
            if (!f->RayCast(&out, input, 0)) return;
            const b2Vec2 point = (1.0f - out.fraction) * input.p1 + out.fraction * input.p2;
            auto [it, added] = nearest.try_emplace(c);
            if (added || out.fraction < it->second.fraction)
                it->second =
                    RaycastHit2D{c, FromB2(point), FromB2(out.normal), out.fraction, out.fraction * length};
        });
    } else if (length > 0) {
        struct Ray : b2RayCastCallback {
            LayerMask mask;
            float length;
            std::unordered_map<Collider*, RaycastHit2D>* hits;
            float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                                float fraction) override {
                Collider* c = ColliderOf(f);
                if (!c || !OnMask(f, mask)) return -1;  // not ours: look past it
                auto [it, added] = hits->try_emplace(c);
                if (added || fraction < it->second.fraction)
                    it->second = RaycastHit2D{c, FromB2(point), FromB2(normal), fraction, fraction * length};
                return 1;  // every hit, not only the nearest
            }
        } ray;
        ray.mask = layerMask;
        ray.length = length;
        ray.hits = &nearest;
        impl_->world.RayCast(&ray, p1, ToB2(origin + dir * length));
    }
    // Box2D does not report shapes that hold the origin; they are hit at once.
    if (length <= 0 || length > kShortRay)
        QueryBox(impl_->world, p1, p1, [&](b2Fixture* f) {
            Collider* c = ColliderOf(f);
            if (!c || !OnMask(f, layerMask) || !f->TestPoint(p1)) return;
            nearest[c] = RaycastHit2D{c, origin, -dir, 0, 0};
        });
    std::vector<RaycastHit2D> hits;
    hits.reserve(nearest.size());
    for (auto& [c, h] : nearest) hits.push_back(h);
    std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->id_ < b.collider->id_;
    });
    return hits;
}

RaycastHit2D PhysicsWorld::RayCast(Vec2 origin, Vec2 direction, float distance, LayerMask layerMask) {
    std::vector<RaycastHit2D> hits = RayCastAll(origin, direction, distance, layerMask);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<Collider*> PhysicsWorld::OverlapCircleAll(Vec2 center, float radius, LayerMask layerMask) {
    if (!(radius >= 0)) return {};
    SyncPositions();
    std::vector<Collider*> found;
    const b2Vec2 c = ToB2(center);
    const b2Vec2 r(radius, radius);
    QueryBox(impl_->world, c - r, c + r, [&](b2Fixture* f) {
        Collider* col = ColliderOf(f);
        if (!col || !OnMask(f, layerMask)) return;
        if (std::find(found.begin(), found.end(), col) != found.end()) return;
        if (CircleOverlaps(*f, c, radius)) found.push_back(col);
    });
    std::sort(found.begin(), found.end(), [](Collider* a, Collider* b) { return a->id_ < b->id_; });
    return found;
}

Collider* PhysicsWorld::OverlapCircle(Vec2 center, float radius, LayerMask layerMask) {
    std::vector<Collider*> all = OverlapCircleAll(center, radius, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider*> PhysicsWorld::OverlapPointAll(Vec2 point, LayerMask layerMask) {
    SyncPositions();
    std::vector<Collider*> found;
    const b2Vec2 p = ToB2(point);
    QueryBox(impl_->world, p, p, [&](b2Fixture* f) {
        Collider* col = ColliderOf(f);
        if (!col || !OnMask(f, layerMask)) return;
        if (std::find(found.begin(), found.end(), col) != found.end()) return;
        if (f->TestPoint(p)) found.push_back(col);
    });
    std::sort(found.begin(), found.end(), [](Collider* a, Collider* b) { return a->id_ < b->id_; });
    return found;
}

Collider* PhysicsWorld::OverlapPoint(Vec2 point, LayerMask layerMask) {
    std::vector<Collider*> all = OverlapPointAll(point, layerMask);
    return all.empty() ? nullptr : all.front();
}

}  // namespace engine
